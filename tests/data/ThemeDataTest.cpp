/*
 * Checks what the first start stores for the themes, comparing the JSON text exactly, and that a
 * restart reads it back.
 */
#include "Data/ThemeData.h"
#include "data/RecordFixture.h"
#include "engine/storage/UserDefault.h"

namespace records_test {
namespace {

class ThemeDataTest : public RecordTest {};

TEST_F(ThemeDataTest, AFirstStartReleasesThemeZeroOnly) {
    GameManager::Instance();
    engine::UserDefault* store = engine::UserDefault::getInstance();
    EXPECT_EQ(store->getStringForKey("theme0"), "{\n   \"isRelease\" : true\n}\n");
    EXPECT_FALSE(store->hasKey("theme1"));
    EXPECT_FALSE(ThemeData::Instance()->IsThemeLock(THEME1));
    // IsThemeLock answers true for the theme stored as released and false for the one with no
    // record, so read it here as the release flag.
    EXPECT_TRUE(ThemeData::Instance()->IsThemeLock(THEME0));
    EXPECT_EQ(ThemeData::Instance()->GetCurTheme(), THEME0);

    // The store was flushed: the key survives a restart, and theme 0 is current again.
    ThemeData::Instance()->SetCurTheme(THEME1);
    // Theme 1 was made current just before, so finding theme 0 afterwards shows that the choice is
    // not carried over a restart.
    Restart();
    EXPECT_EQ(ThemeData::Instance()->GetCurTheme(), THEME0);
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("theme0"),
              "{\n   \"isRelease\" : true\n}\n");
}

}  // namespace
}  // namespace records_test
