#pragma once

#include <string>

#include "data/ValueFiles.h"

namespace tide {
class HttpClient;
class HttpResponse;
}  // namespace tide

// The game's process-wide helper: the value files of the player's wallet and progression, sound
// and music, the calls into the host, the small server queries of the start-up, the release of a
// room's resources, and the cross-scene statics that the play scene and the hall share.
class StaticFunc {
  public:
    static StaticFunc* getInstance();

    // Value files: one decimal int per file in the data directory, no newline. Each is read from
    // its file once and then kept in memory (see ValueFiles); a write is seen by every later read
    // at once and reaches the file behind the game (see setFileData for what a crash can cost).
    void setFileData(const std::string& name, int value);
    // A missing file is created with its default ("1000" for "gameMoney.txt", "1" for
    // "gamePlayerlv.txt", "0" otherwise) and the default is returned. Reading stops at the first
    // character that is not part of the number; garbled or empty content reads as 0.
    int getFileData(const std::string& name);
    // Whether the value file is there (its content may still be unreadable).
    bool hasFileData(const std::string& name);
    // Writes what is still pending and forgets the remembered values, so the next reads go to the
    // files: for a test or a tool that changed a value file behind the game's back.
    void reloadValueFiles();
    static int defaultFileValue(const std::string& name);
    static std::string valueFilePath(const std::string& name);

    // Sound and music. Effects named without a '.' are "music/<name>.mp3".
    static void playMusic(int n);
    static void stopMusic();
    static unsigned playSound(const std::string& name, bool unused = false);
    static void buttonSound();
    static std::string effectPath(const std::string& name);
    // The file music number n plays, stepping the single-play rotation for n = 2; "" for none.
    static std::string musicFileFor(int n);

    // Host calls.
    static void buy_item(int item);
    static void cust_item();

    // The play statics back to their start values; the play scene calls it when it is set up.
    static void resume();

    // A reply's body as text, or false when there is no usable reply (none, or not 2xx).
    static bool replyBody(tide::HttpResponse* response, std::string* body);
    // Server queries sent from the start-up, the start screen and the hall.
    static void checkDenglu();
    static void onCheckDenglu(tide::HttpClient* client, tide::HttpResponse* response);
    static void getconfig();
    static void onHttpCompleteConfig(tide::HttpClient* client, tide::HttpResponse* response);
    // The configuration reply's body, applied (exposed for the reply handler and its tests).
    static bool applyPayConfig(const std::string& body);
    // The server time: a whole int reply becomes nowTime; anything else leaves it.
    static void getTime();
    // A fresh server time for the daily rewards: nowTime = 0 and the query sent (with no
    // game-data server configured nothing is sent; rewardClaimTime then reads the device clock).
    static void requestRewardTime();
    // "Now" for the daily rewards' offers and resets: the server time once it has come (nowTime
    // above 9999), else the device clock, read afresh on every call.
    static int rewardTime();
    // "Now" for a daily claim: the server time once it has come; with no game-data server
    // configured, the device clock read afresh, so the rewards work without one; else 0, which
    // refuses the claim while the reply is awaited.
    static int rewardClaimTime();
    static void onHttpComplete(tide::HttpClient* client, tide::HttpResponse* response);
    // The announcement: a newer version is stored ("gonggao_version", "gg_title", "gg_content")
    // and announced with "HALLGONGGAO"; a reply with a fifth field ends the game.
    static void checkGG();
    static void onGGComplete(tide::HttpClient* client, tide::HttpResponse* response);
    static void applyAnnouncement(const std::string& body);

    // The game-data server's catch-probability tables for a match (index = room - 90) or a duel
    // (index = room - 60); index 0..3.
    static void load_gailv1(char index);
    static void onHttpCompleteGailv(tide::HttpClient* client, tide::HttpResponse* response);

    // VIP levels (src/shop/StaticFuncVip.cpp). The recharge total ("wflei.txt") needed for
    // levels 1..6; the free-gold boxes pay by the same steps.
    static constexpr int kVipThresholds[6] = {3, 30, 75, 150, 300, 750};
    // The level a recharge total reaches, 0..6, whether or not the player holds the VIP pack.
    static int vipLevelForTotal(int total);
    // The player's level: 0 without the VIP pack ("player_vip"), else that of the total. A VIP
    // below the first threshold has level 0; pictures show at least 1.
    static int calVipLevel();
    // A simulated opponent's level, 1..6, from a draw of the 48-bit generator.
    static int randVipLevel();
    // The level of a draw of `percent` in [0, 100): 60 % level 1, 20 % 2, 10 % 3, 5 % 4, 4 % 5.
    static int vipLevelForRoll(double percent);

    // Kind 2 releases the resources of the room being left; kind 1 releases nothing.
    static void removeSouce(int kind);

    // Cross-scene statics.
    // The music and effects switches of the hall's drop-down and the room's fan, kept in the
    // preferences ("sound_music", "sound_effects"; on when absent).
    static bool canPlayMusic;
    static bool canPlayEffects;
    static void loadSoundSwitches();
    static void setMusicOn(bool on);
    static void setEffectsOn(bool on);
    // Whether the switch's icon shows it on: off while the whole game is muted (M, --mute).
    static bool musicShownOn();
    static bool effectsShownOn();
    static int musicIndex;
    static int musicNum;
    // The server's Unix time from the last time reply; 9999 or less: none has come, the device
    // clock is in use.
    static int nowTime;
    static bool dengluFlag;
    static int item_index;
    static bool isDoubleTime;
    static bool isBossing;
    static bool isXinshouTime;
    static int zidanJiange;
    static bool shootEffect;
    static int cUpdateShootSound;
    static bool suodingClear;

    // One payment provider of the web shop's configuration (or the hall's link page).
    struct PayEntry {
        int start = 0;  // 1 = on
        std::string url;
    };
    static PayEntry payGoogle;
    static PayEntry payBp;
    static PayEntry payMl;
    static PayEntry payOpenurl;

  private:
    StaticFunc() = default;

    ValueFiles _valueFiles;
};
