/*
 * Lays a data source's rows end to end along one axis and keeps cell nodes only for the rows that
 * overlap the view. A reload fills starts_ and sizes_ and sizes the container; after that each
 * scroll frees the cells that left the view and requests those that came in. Row positions are
 * distances from the row-0 end, converted to container coordinates, where y grows upwards, when a
 * cell is placed or a tap is looked up. Cells pass between used_, keyed by row, and the queue
 * free_, while updating_ stops nested updates during a request to the data source.
 */
#include "engine/ui/TableView.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

TableViewDataSource::~TableViewDataSource() = default;

Size TableViewDataSource::tableCellSizeForIndex(TableView* table, unsigned) {
    return cellSizeForTable(table);
}

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize) {
    auto* t = new TableView;
    if (!t->initWithViewSize(dataSource, viewSize)) {
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

bool TableView::init() {
    return initWithViewSize(nullptr, Size());
}

bool TableView::initWithViewSize(TableViewDataSource* dataSource, const Size& viewSize) {
    if (!ScrollView::initWithViewSize(viewSize, nullptr)) return false;
    dataSource_ = dataSource;
    // Replaces the scroll view's default of Both, since rows follow one axis.
    ScrollView::setDirection(ScrollViewDirection::Vertical);
    return true;
}

TableView::~TableView() = default;

// The same object is stored twice: here for taps, in the base for scrolling and zooming. The base
// setter is not virtual, so a call through a ScrollView pointer leaves tableDelegate_ as it was.
void TableView::setDelegate(TableViewDelegate* delegate) {
    tableDelegate_ = delegate;
    ScrollView::setDelegate(delegate);
}

void TableView::setDirection(ScrollViewDirection direction) {
    ScrollView::setDirection(direction == ScrollViewDirection::Horizontal
                                 ? ScrollViewDirection::Horizontal
                                 : ScrollViewDirection::Vertical);
    // Row starts and the container size are summed along the old axis, so a loaded table has to be
    // laid out again.
    if (loaded_) reloadData();
}

void TableView::setVerticalFillOrder(TableViewFillOrder order) {
    if (fillOrder_ == order) return;
    fillOrder_ = order;
    if (loaded_) reloadData();
}

// ---- layout ----------------------------------------------------------------------------------

Rect TableView::rectForCellAtIndex(unsigned idx) const {
    // Also catches kInvalidIndex, which is larger than any row index.
    if (idx >= starts_.size()) return Rect();
    const Size& size = sizes_[idx];
    const float start = starts_[idx];
    if (isHorizontal()) return Rect(start, 0, size.width, size.height);
    if (fillOrder_ == TableViewFillOrder::BottomUp) return Rect(0, start, size.width, size.height);
    // Top-down rows are measured from the container's top, so in a container 300 high a row of
    // height 50 that starts at 100 gets y = 300 - 100 - 50 = 150.
    const float top = getContainerSize().height;
    return Rect(0, top - start - size.height, size.width, size.height);
}

void TableView::visibleSpan(float* from, float* to) const {
    const Vec2 offset = getContentOffset();
    const float scale = getZoomScale();
    const Size& view = getViewSize();
    // A view point v lies at (v - offset) / scale in the container. With offset.y = -200, a view
    // 100 high and scale 2, minY is 100 and maxY is 150.
    const float minX = -offset.x / scale, maxX = (view.width - offset.x) / scale;
    const float minY = -offset.y / scale, maxY = (view.height - offset.y) / scale;
    if (isHorizontal()) {
        *from = minX, *to = maxX;
    } else if (fillOrder_ == TableViewFillOrder::BottomUp) {
        *from = minY, *to = maxY;
    } else {
        // Measuring from the top swaps the edges: the view's upper edge, maxY, is the one nearer
        // to row 0.
        const float top = getContainerSize().height;
        *from = top - maxY, *to = top - minY;
    }
}

// The result is in view points, not divided by the zoom. For a top-down table row 0 shows at the
// far-end offset: with a view of 100 and a container of 600 that is -500, so an offset of -450 is
// a distance of 50. offsetForDistance is the exact inverse.
float TableView::distanceFromStart() const {
    const Vec2 offset = getContentOffset();
    if (isHorizontal()) return -offset.x;
    if (fillOrder_ == TableViewFillOrder::BottomUp) return -offset.y;
    return offset.y - minContainerOffset().y;
}

Vec2 TableView::offsetForDistance(float distance) const {
    if (isHorizontal()) return Vec2(-distance, 0);
    if (fillOrder_ == TableViewFillOrder::BottomUp) return Vec2(0, -distance);
    return Vec2(0, minContainerOffset().y + distance);
}

void TableView::reloadData() {
    // A nested reload would clear starts_ and sizes_ while updateCells is still indexing them.
    if (updating_) {
        log("TableView::reloadData: called while the table asks for a cell; ignored");
        return;
    }
    // Must be read before the container is resized, because the top-down distance depends on the
    // container's height.
    const float keep = loaded_ ? distanceFromStart() : 0;
    while (!used_.empty())
        freeCell(used_.begin()->first);
    starts_.clear();
    sizes_.clear();
    total_ = 0;
    const unsigned count = dataSource_ ? dataSource_->numberOfCellsInTableView(this) : 0;
    float across = 0;
    for (unsigned i = 0; i < count; ++i) {
        Size size = dataSource_->tableCellSizeForIndex(this, i);
        // Negative lengths count as zero, which keeps starts_ ascending as the binary searches in
        // updateCells and indexAt require.
        size = Size(std::max(0.0f, size.width), std::max(0.0f, size.height));
        starts_.push_back(total_);
        sizes_.push_back(size);
        total_ += isHorizontal() ? size.width : size.height;
        across = std::max(across, isHorizontal() ? size.height : size.width);
    }
    const Size& view = getViewSize();
    // A short table still fills the view, so that row 0 sits at its end of the view.
    getContainer()->setContentSize(isHorizontal()
                                       ? Size(std::max(total_, view.width), view.height)
                                       : Size(view.width, std::max(total_, view.height)));
    // Has to be set before updateCells, which does nothing on an unloaded table.
    loaded_ = true;
    setContentOffset(offsetForDistance(keep));
    updateCells();
}

// ---- cells -----------------------------------------------------------------------------------

TableViewCell* TableView::dequeueCell() {
    if (free_.empty()) return nullptr;
    TableViewCell* cell = free_.back().get();
    // Without this extra reference pop_back could destroy the cell before the caller gets it.
    cell->retain();
    cell->autorelease();  // the queue's reference goes to the pool
    free_.pop_back();
    return cell;
}

TableViewCell* TableView::cellAtIndex(unsigned idx) const {
    auto it = used_.find(idx);
    return it == used_.end() ? nullptr : it->second.get();
}

void TableView::freeCell(unsigned idx) {
    auto it = used_.find(idx);
    if (it == used_.end()) return;
    // Keeps the cell alive while the map and the parent let go of it.
    RefPtr<TableViewCell> cell = it->second;
    used_.erase(it);
    cell->removeFromParentAndCleanup(true);
    cell->reset();
    free_.push_back(cell);
}

void TableView::showCell(unsigned idx) {
    TableViewCell* cell = dataSource_->tableCellAtIndex(this, idx);
    if (!cell) {
        log("TableView: the data source gave no cell for row %u; the row stays empty", idx);
        return;
    }
    // The steps below may drop the references held by the queue, another row or the old parent.
    RefPtr<TableViewCell> keep(cell);
    // A cell handed back without dequeueing, or moved from another row, is taken from there.
    free_.erase(std::remove(free_.begin(), free_.end(), keep), free_.end());
    for (auto it = used_.begin(); it != used_.end(); ++it)
        if (it->second == keep && it->first != idx) {
            // The iterator is invalid after the erase, so the loop must end here. No second match
            // can exist, since every show runs this step.
            used_.erase(it);
            break;
        }
    cell->setIdx(idx);
    cell->setAnchorPoint(Vec2(0, 0));
    cell->setPosition(rectForCellAtIndex(idx).origin);
    // A cell already in the container is only moved, not attached again.
    if (cell->getParent() != getContainer()) {
        if (cell->getParent()) cell->removeFromParentAndCleanup(false);
        getContainer()->addChild(cell);
    }
    used_[idx] = keep;
}

void TableView::updateCells() {
    if (updating_ || !loaded_) return;
    updating_ = true;
    float from = 0, to = 0;
    visibleSpan(&from, &to);
    // Both comparisons are strict, so a row that merely touches an edge of the view is not in
    // view.
    const auto inView = [&](unsigned i) {
        const float length = isHorizontal() ? sizes_[i].width : sizes_[i].height;
        return starts_[i] < to && starts_[i] + length > from;
    };
    // Collected first, because freeCell erases from used_ and would invalidate the iterator of the
    // loop.
    std::vector<unsigned> gone;
    for (const auto& entry : used_)
        if (entry.first >= starts_.size() || !inView(entry.first)) gone.push_back(entry.first);
    // Freeing comes before requesting, so the data source can dequeue these cells for the new rows
    // in the same pass.
    for (unsigned idx : gone)
        freeCell(idx);
    if (dataSource_) {
        // The first row that ends past the near edge, then on until a row starts past the far one.
        auto first = std::upper_bound(starts_.begin(), starts_.end(), from);
        // Steps back to the last row starting at or before the near edge: with starts 0, 50, 100
        // and from = 60 the search stops at row 2, so i is 1. A negative from, as in a bounce past
        // row 0, gives 0.
        unsigned i =
            first == starts_.begin() ? 0 : static_cast<unsigned>(first - starts_.begin() - 1);
        for (; i < starts_.size() && starts_[i] < to; ++i)
            if (inView(i) && !used_.count(i)) showCell(i);
    }
    updating_ = false;
}

void TableView::updateCellAtIndex(unsigned idx) {
    if (!loaded_ || idx >= starts_.size() || updating_) return;
    // The old cell goes to the back of the queue, so the data source's next dequeueCell returns
    // that same cell.
    freeCell(idx);
    float from = 0, to = 0;
    visibleSpan(&from, &to);
    const float length = isHorizontal() ? sizes_[idx].width : sizes_[idx].height;
    if (starts_[idx] < to && starts_[idx] + length > from) {
        updating_ = true;
        showCell(idx);
        updating_ = false;
    }
}

void TableView::onScrolled() {
    updateCells();
}

unsigned TableView::indexAt(const Vec2& p) const {
    if (starts_.empty()) return TableViewCell::kInvalidIndex;
    float d = 0;
    if (isHorizontal())
        d = p.x;
    else if (fillOrder_ == TableViewFillOrder::BottomUp)
        d = p.y;
    else
        d = getContainerSize().height - p.y;
    auto it = std::upper_bound(starts_.begin(), starts_.end(), d);
    // The point lies before row 0.
    if (it == starts_.begin()) return TableViewCell::kInvalidIndex;
    const unsigned idx = static_cast<unsigned>(it - starts_.begin() - 1);
    // The search alone would give the last row for a point beyond its end; the rectangle rejects
    // that, and a point beside a narrow row.
    return rectForCellAtIndex(idx).containsPoint(p) ? idx : TableViewCell::kInvalidIndex;
}

void TableView::onTap(Touch* touch) {
    const unsigned idx = indexAt(getContainer()->convertTouchToNodeSpace(touch));
    // kInvalidIndex is never a key in used_, so a tap outside the rows finds no cell and is not
    // reported.
    TableViewCell* cell = cellAtIndex(idx);
    if (cell && tableDelegate_) tableDelegate_->tableCellTouched(this, cell);
}

}  // namespace engine
