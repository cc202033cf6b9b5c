#pragma once

#include "engine/base/Geometry.h"

namespace engine {
class Node;
class TableView;
class TableViewDataSource;
class TableViewDelegate;
}  // namespace engine

/// The list of a screen: a vertical table view filled from the top down (row 0 at the top).
class ListTable {
public:
    /// A new table of `size` points at `position` in `parent`, named `name`, asking `source` for
    /// its cells and telling `delegate` of taps (neither retained: the screen clears them before
    /// it goes), added to `parent` at `zOrder` and loaded. It is `parent`'s child, so the caller
    /// that keeps it retains it.
    static engine::TableView* Add(engine::Node* parent, engine::TableViewDataSource* source,
                                  engine::TableViewDelegate* delegate, const engine::Size& size,
                                  const engine::Vec2& position, const char* name, int zOrder = 0);
};
