#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/TableView.h"
#include "support/UiFixture.h"

using namespace engine;

namespace {

constexpr unsigned kCells = 100;
const Size kCellSize(518, 125);
const Size kViewSize(518, 500);
const Vec2 kTablePosition(100, 200);  // the view spans y 200..700 in the window

/// 100 cells, each with a button (tag = row) on its right half.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    Size cellSizeForTable(TableView*) override { return kCellSize; }
    unsigned numberOfCellsInTableView(TableView*) override { return kCells; }
    TableViewCell* tableCellAtIndex(TableView* table, unsigned idx) override {
        TableViewCell* cell = table->dequeueCell();
        if (cell) {
            ++reused;
        } else {
            ++created;
            cell = TableViewCell::create();
            auto* button = MenuItemSprite::create(
                LayerColor::create(Color4B(0, 0, 0, 255), 100, 60), nullptr, nullptr,
                [this](Ref* sender) {
                    events.push_back("pressed " +
                                     std::to_string(static_cast<Node*>(sender)->getTag()));
                });
            button->setPosition(Vec2(400, 62));
            Menu* menu = Menu::create(button);
            menu->setPosition(Vec2(0, 0));
            cell->addChild(menu, 0, 1);
        }
        // Refill: the button knows its row.
        static_cast<Node*>(cell->getChildByTag(1)->getChildren()[0])->setTag(static_cast<int>(idx));
        return cell;
    }
    void tableCellTouched(TableView*, TableViewCell* cell) override {
        events.push_back("touched " + std::to_string(cell->getIdx()));
    }
    void scrollViewDidScroll(ScrollView*) override { ++scrolls; }

    int created = 0, reused = 0, scrolls = 0;
    std::vector<std::string> events;
};

class TableViewTest : public testing_support::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        table_ = TableView::create(&rows_, kViewSize);
        table_->setDelegate(&rows_);
        table_->setPosition(kTablePosition);
        layer_->addChild(table_.get());
        table_->reloadData();
    }
    void TearDown() override {
        table_ = nullptr;
        UiTest::TearDown();
    }
    /// The window y range of row `idx` (bottom, top).
    std::pair<float, float> rowSpan(unsigned idx) const {
        Rect r =
            table_->getContainer()->nodeToWorldTransform().apply(table_->rectForCellAtIndex(idx));
        return {r.getMinY(), r.getMaxY()};
    }
    /// Every row in use is where it belongs and overlaps the view; the rows in view all exist.
    void expectCellsMatchTheView() {
        for (unsigned i = 0; i < kCells; ++i) {
            auto [low, high] = rowSpan(i);
            bool inView = high > 200 && low < 700;
            TableViewCell* cell = table_->cellAtIndex(i);
            EXPECT_EQ(cell != nullptr, inView) << "row " << i;
            if (cell) {
                EXPECT_EQ(cell->getPosition(), table_->rectForCellAtIndex(i).origin);
            }
        }
    }

    Rows rows_;
    RefPtr<TableView> table_;
};

TEST_F(TableViewTest, CreatesOnlyTheVisibleCellsFilledTopDown) {
    EXPECT_EQ(rows_.created, 4);
    EXPECT_EQ(table_->getUsedCellCount(), 4u);
    EXPECT_EQ(table_->getContainerSize(), Size(518, 12500));
    // Row 0 at the top of the view, row 3 at its bottom.
    EXPECT_EQ(rowSpan(0), std::make_pair(575.0f, 700.0f));
    EXPECT_EQ(rowSpan(3), std::make_pair(200.0f, 325.0f));
    expectCellsMatchTheView();
}

TEST_F(TableViewTest, ReusesCellsWhileScrolling) {
    drag(300, 250, 0, 25, 24);  // 600 points up, then the content coasts
    frames(200);
    EXPECT_FALSE(table_->isMoving());
    EXPECT_GT(table_->getContentOffset().y, table_->minContainerOffset().y + 600);
    expectCellsMatchTheView();
    EXPECT_LE(rows_.created, 6);  // a partly shown row at each edge at most
    EXPECT_GT(rows_.reused, 4);
    EXPECT_LE(table_->getUsedCellCount() + table_->getFreeCellCount(), 6u);
    EXPECT_GT(rows_.scrolls, 0);

    // Back to the far end of the list.
    table_->setContentOffset(Vec2(0, 0));
    expectCellsMatchTheView();
    ASSERT_NE(table_->cellAtIndex(99), nullptr);
    EXPECT_EQ(rowSpan(99), std::make_pair(200.0f, 325.0f));
    EXPECT_LE(rows_.created, 6);
}

TEST_F(TableViewTest, ReportsTheTouchedCellBeforeItsButtonFires) {
    tap(150, 500);  // row 1, left of its button
    EXPECT_EQ(rows_.events, (std::vector<std::string>{"touched 1"}));
    rows_.events.clear();
    tap(500, 637);  // row 0's button (centre at x 500, y 575 + 62)
    EXPECT_EQ(rows_.events, (std::vector<std::string>{"touched 0", "pressed 0"}));
}

TEST_F(TableViewTest, DragStartingOnAButtonScrollsInsteadOfPressingIt) {
    const float before = table_->getContentOffset().y;
    drag(500, 637, 0, 6, 5);
    EXPECT_TRUE(rows_.events.empty());
    EXPECT_GT(table_->getContentOffset().y, before);
    // A small wobble under the drag threshold is still a press.
    frames(200);
    const auto [low, high] = rowSpan(1);
    const float y = low + 62;
    touchDown(500, y);
    frames(1);
    touchMove(500, y + 4);
    frames(1);
    touchUp(500, y + 4);
    frames(1);
    EXPECT_EQ(rows_.events, (std::vector<std::string>{"touched 1", "pressed 1"}));
    (void)high;
}

TEST_F(TableViewTest, ReloadAsksAgainAndUpdateRefreshesOneRow) {
    const int created = rows_.created;
    table_->reloadData();
    EXPECT_EQ(table_->getUsedCellCount(), 4u);
    EXPECT_EQ(rows_.created, created);  // the cells came back from the reuse queue
    const int reused = rows_.reused;
    table_->updateCellAtIndex(2);
    EXPECT_EQ(rows_.reused, reused + 1);
    table_->updateCellAtIndex(50);  // not in view: nothing asked
    EXPECT_EQ(rows_.reused, reused + 1);
    expectCellsMatchTheView();
}

}  // namespace
