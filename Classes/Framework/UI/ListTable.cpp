/*
 * Builds one table view and hangs it in the given parent; nothing is stored here.
 */
#include "Framework/UI/ListTable.h"

#include "engine/ui/TableView.h"

engine::TableView* ListTable::Add(engine::Node* parent, engine::TableViewDataSource* source,
                                  engine::TableViewDelegate* delegate, const engine::Size& size,
                                  const engine::Vec2& position, const char* name, int zOrder) {
    engine::TableView* table = engine::TableView::create(source, size);
    table->setDirection(engine::ScrollViewDirection::Vertical);
    table->setVerticalFillOrder(engine::TableViewFillOrder::TopDown);
    table->setPosition(position);
    table->setDelegate(delegate);
    table->setName(name);
    parent->addChild(table, zOrder);
    // Loading comes last, so the first cells are laid out with the direction, fill order and
    // delegate already set.
    table->reloadData();
    return table;
}
