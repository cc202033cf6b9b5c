#pragma once

#include <climits>

#include "engine/scene/Node.h"

namespace engine {

/// One row (or column) of a `TableView`: a node whose children the data source fills. The table
/// places it by its bottom-left corner and reuses it for other indices once it scrolls away.
class TableViewCell : public Node {
public:
    /// The index of a cell that shows no row.
    static constexpr unsigned kInvalidIndex = UINT_MAX;

    static TableViewCell* create();

    /// The index of the row shown, or `kInvalidIndex` while the cell waits for reuse.
    unsigned getIdx() const { return idx_; }
    void setIdx(unsigned idx) { idx_ = idx; }
    /// Forgets the row (the table calls it when the cell goes to the reuse queue).
    virtual void reset() { idx_ = kInvalidIndex; }

protected:
    TableViewCell() = default;

private:
    unsigned idx_ = kInvalidIndex;
};

}  // namespace engine
