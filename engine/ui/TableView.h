#pragma once

#include <map>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TableViewCell.h"

namespace engine {

class TableView;

/// Where a table view gets its cells from.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource();
    /// The size of every cell, in points.
    virtual Size cellSizeForTable(TableView* table) = 0;
    /// The size of cell `idx`; by default `cellSizeForTable`.
    virtual Size tableCellSizeForIndex(TableView* table, unsigned idx);
    /// The cell for row `idx`: a reused one from `table->dequeueCell()` refilled, or a new one.
    /// The table retains it while it is shown. Null leaves the row empty (logged).
    virtual TableViewCell* tableCellAtIndex(TableView* table, unsigned idx) = 0;
    virtual unsigned numberOfCellsInTableView(TableView* table) = 0;
};

/// Told about taps on a table view's cells, besides what a scroll-view delegate hears.
class TableViewDelegate : public ScrollViewDelegate {
public:
    /// A finger tapped `cell` (no drag); called before a button on the cell fires.
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
};

/// How the rows of a vertical table are ordered.
enum class TableViewFillOrder {
    TopDown,   ///< row 0 at the top
    BottomUp,  ///< row 0 at the bottom
};

/// A scroll view whose content is a list of cells from a data source, one after the other along
/// its direction (vertical or horizontal; row 0 at the top or bottom, or at the left). Only the
/// cells that overlap the view exist: as the content scrolls, the table asks the data source for
/// the cells coming into view and puts the cells leaving it into a reuse queue, from which the
/// data source takes them again with `dequeueCell()`. A table shorter than its view starts at the
/// row-0 end.
class TableView : public ScrollView {
public:
    /// A vertical, top-down table of `viewSize` points; the data source is not retained.
    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize);
    bool initWithViewSize(TableViewDataSource* dataSource, const Size& viewSize);
    bool init() override;
    ~TableView() override;

    void setDataSource(TableViewDataSource* dataSource) { dataSource_ = dataSource; }
    TableViewDataSource* getDataSource() const { return dataSource_; }
    /// Not retained; it is also the scroll-view delegate. Clear it before it goes.
    void setDelegate(TableViewDelegate* delegate);
    TableViewDelegate* getDelegate() const { return tableDelegate_; }

    /// Horizontal or vertical (`Both` counts as vertical).
    void setDirection(ScrollViewDirection direction) override;
    void setVerticalFillOrder(TableViewFillOrder order);
    TableViewFillOrder getVerticalFillOrder() const { return fillOrder_; }

    /// Asks the data source again for the count, the sizes and the visible cells. The position
    /// measured from row 0's end is kept as far as the new content allows (a first load shows
    /// row 0).
    void reloadData();
    /// A cell from the reuse queue (autoreleased; it keeps its children), or null when none waits.
    TableViewCell* dequeueCell();
    /// The cell showing row `idx`, or null when that row is not in view.
    TableViewCell* cellAtIndex(unsigned idx) const;
    /// Asks the data source again for row `idx` when it is in view.
    void updateCellAtIndex(unsigned idx);
    /// Rows in the table (as of the last reload).
    unsigned getNumberOfCells() const { return static_cast<unsigned>(starts_.size()); }
    /// Cells shown now and cells waiting for reuse.
    size_t getUsedCellCount() const { return used_.size(); }
    size_t getFreeCellCount() const { return free_.size(); }
    /// Row `idx`'s rectangle in the container.
    Rect rectForCellAtIndex(unsigned idx) const;

protected:
    TableView() = default;
    void onTap(Touch* touch) override;
    void onScrolled() override;

private:
    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* tableDelegate_ = nullptr;
    TableViewFillOrder fillOrder_ = TableViewFillOrder::TopDown;
    std::vector<float> starts_;  // each row's distance from the row-0 end, points
    std::vector<Size> sizes_;
    float total_ = 0;  // length of all rows along the direction, points
    std::map<unsigned, RefPtr<TableViewCell>> used_;
    std::vector<RefPtr<TableViewCell>> free_;
    bool loaded_ = false;
    bool updating_ = false;

    bool isHorizontal() const { return getDirection() == ScrollViewDirection::Horizontal; }
    /// Distance of the view's near and far edges from the row-0 end.
    void visibleSpan(float* from, float* to) const;
    /// The scroll distance from the row-0 end of the current offset.
    float distanceFromStart() const;
    Vec2 offsetForDistance(float distance) const;
    void freeCell(unsigned idx);
    void showCell(unsigned idx);
    void updateCells();
    /// The row at a container point, or `kInvalidIndex`.
    unsigned indexAt(const Vec2& containerPoint) const;
};

}  // namespace engine
