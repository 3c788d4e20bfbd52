#include "FishTablesFixture.h"

namespace {

using FishScriptTest = FishTablesTest;

const std::vector<ScriptFrame>& script(int id) {
    return FishScript::m_mapVcScriptFrame.at(id);
}

TEST_F(FishScriptTest, ParsesAFrameLine) {
    FishScript::ParseScriptText(crlf({"1", "(1,12,20,1003,0,-40", "?"}));
    const ScriptFrame& f = script(4000).at(0);
    EXPECT_TRUE(f.isBig);
    EXPECT_EQ(f.fishKind, 12);
    EXPECT_EQ(f.frame, 20);
    EXPECT_EQ(f.trackId, 1003);
    EXPECT_EQ(f.offsetX, 0);
    EXPECT_EQ(f.offsetY, -40);
    // Missing fields stay 0, extra ones are ignored; isBig is any non-zero value.
    FishScript::ClearAll();
    FishScript::ParseScriptText(crlf({"1", "(7,13,3", "(0,14,4,2000,5,6,7,8", "?"}));
    EXPECT_TRUE(script(4000)[0].isBig);
    EXPECT_EQ(script(4000)[0].trackId, 0);
    EXPECT_FALSE(script(4000)[1].isBig);
    EXPECT_EQ(script(4000)[1].offsetY, 6);
    EXPECT_TRUE(exitStatuses.empty());
}

TEST_F(FishScriptTest, HeadersSortBlocksIntoTheLists) {
    // Blocks 0..4 get 4000..4004; block 3 has no frame lines but still joins list 2 with the
    // kind of the last frame line read before it.
    FishScript::ParseScriptText(crlf({"1", "(1,12,1,4000", "0", "(1,13,1,4000", "2", "(1,14,1,4000",
                                      "2", "1", "(1,15,1,4000", "?"}));
    EXPECT_EQ(FishScript::m_mapVcScriptFrame.size(), 4u);
    EXPECT_EQ(FishScript::m_mapVcScriptFrame.count(4003), 0u);
    ASSERT_EQ(FishScript::m_vecRandScriptID.size(), 2u);
    EXPECT_EQ(FishScript::m_vecRandScriptID[0].scriptId, 4000);
    EXPECT_EQ(FishScript::m_vecRandScriptID[1].scriptId, 4004);
    EXPECT_EQ(FishScript::m_vecRandScriptID[1].fishKind, 15);
    ASSERT_EQ(FishScript::m_vecRandScriptID2.size(), 2u);
    EXPECT_EQ(FishScript::m_vecRandScriptID2[0].scriptId, 4002);
    EXPECT_EQ(FishScript::m_vecRandScriptID2[1].scriptId, 4003);
    EXPECT_EQ(FishScript::m_vecRandScriptID2[1].fishKind, 14);
}

TEST_F(FishScriptTest, MissingScriptsEndTheProgramWithAnError) {
    const std::string cases[] = {
        crlf({"0", "(1,12,1,4000", "0", "(1,13,1,4000", "?"}),  // no header-1 block
        crlf({"1", "2", "?"}),                                  // no stored script
        crlf({"?"}),
        "",
    };
    for (const std::string& text : cases) {
        FishScript::ClearAll();
        exitStatuses.clear();
        logLines.clear();
        FishScript::ParseScriptText(text);
        ASSERT_EQ(exitStatuses.size(), 1u) << text;
        EXPECT_NE(exitStatuses[0], 0);
        EXPECT_TRUE(logged("script/script.dat")) << text;
    }
}

TEST_F(FishScriptTest, SmallFirstKindsAreRedrawnForTheWholeBlock) {
    // The first entry decides: kind 1 draws one kind for all entries (a draw of 4..9 is drawn
    // again as 4..14); the lists keep the file's kind.
    bool sawSecondDraw = false, sawFirstDrawOnly = false;
    for (long seed = 1; seed <= 40; ++seed) {
        Random::seed(seed);
        int expected = static_cast<int>(Random::fraction() * 11.0f);
        if (expected >= 4 && expected <= 9) {
            expected = static_cast<int>(Random::fraction() * 11.0f + 4.0f);
            sawSecondDraw = true;
        } else {
            sawFirstDrawOnly = true;
        }
        FishScript::ClearAll();
        Random::seed(seed);
        FishScript::ParseScriptText(crlf({"1", "(1,1,1,4000", "(1,20,2,4000", "(1,2,3,4000", "?"}));
        for (const ScriptFrame& f : script(4000)) ASSERT_EQ(f.fishKind, expected) << seed;
        EXPECT_EQ(FishScript::m_vecRandScriptID[0].fishKind, 2);
    }
    EXPECT_TRUE(sawSecondDraw);
    EXPECT_TRUE(sawFirstDrawOnly);
}

TEST_F(FishScriptTest, KindRedrawCases) {
    struct Case {
        std::vector<int> kinds;  // the file's kinds, in order
        int low, high;           // the range every entry must share, or -1 for "kept as is"
    };
    const Case cases[] = {
        {{12, 1, 30}, -1, -1},  // a kind-12 first entry keeps every entry's own kind
        {{3, 0}, -1, -1},       // kind 3 is neither small nor in 4..9
        {{6, 12}, 4, 14},       // 4..9 first: one draw of 4..14
        {{0, 0}, 0, 14},        // small: 0..10, maybe widened to 4..14
        {{-5, 20}, 0, 14},
    };
    for (const Case& c : cases) {
        for (long seed = 1; seed <= 10; ++seed) {
            FishScript::ClearAll();
            Random::seed(seed);
            std::vector<std::string> lines = {"1"};
            for (std::size_t i = 0; i < c.kinds.size(); ++i)
                lines.push_back("(1," + std::to_string(c.kinds[i]) + "," + std::to_string(i + 1) +
                                ",4000");
            lines.push_back("?");
            FishScript::ParseScriptText(crlf(lines));
            const std::vector<ScriptFrame>& frames = script(4000);
            for (std::size_t i = 0; i < frames.size(); ++i) {
                if (c.low < 0) {
                    EXPECT_EQ(frames[i].fishKind, c.kinds[i]);
                } else {
                    EXPECT_EQ(frames[i].fishKind, frames[0].fishKind);
                    EXPECT_GE(frames[i].fishKind, c.low);
                    EXPECT_LE(frames[i].fishKind, c.high);
                }
            }
        }
    }
}

TEST_F(FishScriptTest, IdsFollowTheBlockPosition) {
    // An empty first block still uses up 4000.
    FishScript::ParseScriptText(crlf({"0", "1", "(1,12,1,4000", "?"}));
    EXPECT_EQ(FishScript::m_mapVcScriptFrame.begin()->first, 4001);

    // Block 149 is 5000, block 284 is 5135; blocks past the table are left out.
    FishScript::ClearAll();
    std::vector<std::string> lines;
    for (int k = 0; k < 290; ++k) {
        lines.push_back("1");
        lines.push_back("(1,12," + std::to_string(k + 1) + ",4000");
    }
    lines.push_back("?");
    FishScript::ParseScriptText(crlf(lines));
    EXPECT_EQ(FishScript::m_mapVcScriptFrame.size(), 285u);
    EXPECT_EQ(script(4304).at(0).frame, 149);
    EXPECT_EQ(script(5000).at(0).frame, 150);
    EXPECT_EQ(script(5135).at(0).frame, 285);
    EXPECT_EQ(FishScript::m_vecRandScriptID.size(), 285u);
}

TEST_F(FishScriptTest, AFullBlockEndsTheFile) {
    std::vector<std::string> lines = {"1"};
    for (int i = 1; i <= 33; ++i) lines.push_back("(1,12," + std::to_string(i) + ",4000");
    lines.push_back("1");
    lines.push_back("(1,13,1,4000");
    lines.push_back("?");
    FishScript::ParseScriptText(crlf(lines));
    ASSERT_EQ(FishScript::m_mapVcScriptFrame.size(), 1u);
    EXPECT_EQ(script(4000).size(), 32u);
    EXPECT_EQ(script(4000).back().frame, 32);
}

TEST_F(FishScriptTest, PlayerFiresEachFrameOnce) {
    FishScript::ParseScriptText(
        crlf({"1", "(1,12,1,4000", "(1,13,3,4001", "(1,14,1,4002", "(1,15,0,4003", "?"}));
    FishScript player(4000);
    std::vector<ScriptFrame> out;
    player.GetNextFrame(out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].trackId, 4000);  // file order
    EXPECT_EQ(out[1].trackId, 4002);
    player.GetNextFrame(out);  // not emptied, nothing added
    EXPECT_EQ(out.size(), 2u);
    out.clear();
    player.GetNextFrame(out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].trackId, 4001);
    out.clear();
    for (int i = 0; i < 10; ++i) player.GetNextFrame(out);
    EXPECT_TRUE(out.empty());  // frame 0 never fires
    EXPECT_EQ(player.nowFrameIndex, 13);

    // A start frame skips the frames up to it; an unknown script neither fires nor counts.
    player.Reset(4000, 1);
    player.GetNextFrame(out);
    player.GetNextFrame(out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].trackId, 4001);
    FishScript missing(4999);
    missing.GetNextFrame(out);
    EXPECT_EQ(missing.nowFrameIndex, 0);
    EXPECT_EQ(out.size(), 1u);
}

TEST_F(FishScriptTest, ScriptInfoByIdAndLoading) {
    std::vector<ScriptFrame> out(3);
    EXPECT_FALSE(FishScript::GetScriptInfoByID(4000, out));
    EXPECT_EQ(out.size(), 3u);

    // Missing entry: nothing loaded, the game goes on.
    useArchive({{"track/big/big.dat", "1\r\n"}});
    FishScript::LoadAllScriptData();
    EXPECT_TRUE(FishScript::m_mapVcScriptFrame.empty());
    EXPECT_TRUE(exitStatuses.empty());

    useArchive({{"script/script.dat", crlf({"1", "(1,12,1,4000", "(1,13,2,4000", "?"})}});
    FishScript::LoadAllScriptData();
    ASSERT_TRUE(FishScript::GetScriptInfoByID(4000, out));
    EXPECT_EQ(out.size(), 2u);
    useArchive({{"script/script.dat", crlf({"1", "(1,12,1,4000", "1", "(1,12,1,4000", "?"})}});
    FishScript::LoadAllScriptData();  // already loaded: unchanged
    EXPECT_EQ(FishScript::m_mapVcScriptFrame.size(), 1u);
}

}  // namespace
