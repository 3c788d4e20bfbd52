/*
 * Holds the server's shop catalogue against two other sources: the pack definitions the game
 * credits from, and the prices drawn on the shop pictures, as written in the asset manifest. The
 * manifest is read as plain text, and a small parser picks the price out of a picture's line.
 * Changing an amount or a price in just one of these places makes the test fail.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "server/content/ShopCatalogue.h"
#include "shop/ShopCredit.h"

namespace {

using namespace deepshot::server;

// The price a picture of the asset manifest shows ("frame shop_yuan_3.png ... text=$9.99").
std::string manifestPrice(const std::string& manifest, const std::string& picture) {
    // The space after the name makes the match exact, so a longer name that starts the same way is
    // not taken.
    const size_t line = manifest.find("frame " + picture + " ");
    if (line == std::string::npos) return "<no " + picture + ">";
    const size_t end = manifest.find('\n', line);
    const size_t dollar = manifest.find('$', line);
    // A dollar sign past the line's end belongs to another picture. The bracketed text returned
    // instead matches no real price and shows up in the failure message.
    if (dollar == std::string::npos || dollar > end) return "<no price on " + picture + ">";
    const size_t last = manifest.find_first_not_of("$0123456789.", dollar);
    return manifest.substr(dollar, last - dollar);
}

// The server's copy of the catalogue sells what the game credits, at the prices its shop shows.
TEST(ShopCatalogueServerTest, TheCheckoutsCatalogueIsTheGames) {
    std::ifstream in(std::string(DEEPSHOT_SOURCE_DIR) +
                     "/tools/assetgen/manifest/frames-common.txt");
    std::stringstream text;
    text << in.rdbuf();
    const std::string manifest = text.str();
    // A file that cannot be opened reads as empty text, so the test stops here rather than failing
    // on each price.
    ASSERT_FALSE(manifest.empty());

    for (int item = 0; item < ShopCredit::kPackCount; ++item) {
        const CatalogueItem* c = catalogueItem(item);
        ASSERT_NE(c, nullptr) << item;
        const ShopCredit::Pack& pack = ShopCredit::pack(item);
        EXPECT_EQ(c->amount, pack.base) << item;
        EXPECT_EQ(c->goods, std::to_string(pack.base) + (pack.diamonds ? " diamonds" : " coins"))
            << item;
        EXPECT_EQ(c->price, manifestPrice(manifest, "shop_yuan_" +
                                                        std::to_string(pack.pricePicture) + ".png"))
            << item;
    }
    EXPECT_EQ(catalogueItem(ShopCredit::kVipPack)->amount, ShopCredit::kVipPackCoins);
    EXPECT_EQ(catalogueItem(ShopCredit::kVipPack)->price,
              manifestPrice(manifest, "vip_price_tag1.png"));
    EXPECT_EQ(catalogueItem(ShopCredit::kStarterPack)->amount, ShopCredit::kStarterCoins);
    EXPECT_NE(manifest.find("frame shouchong_bg.png"), std::string::npos);
    // The starter pack's price is looked for as "for " plus the price anywhere in the manifest,
    // not on a given picture's line.
    EXPECT_NE(manifest.find(std::string("for ") + catalogueItem(ShopCredit::kStarterPack)->price),
              std::string::npos);
    EXPECT_EQ(catalogueItem(-1), nullptr);
    EXPECT_EQ(catalogueItem(10), nullptr);
    EXPECT_EQ(kMaxOrderCoins, ShopCredit::pack(5).base);
}

}  // namespace
