#pragma once

#include <string>

#include "Framework/UI/GameLayer.h"
#include "Scenes/Play/BlockTypes.h"
#include "engine/ui/TableView.h"

/// The gallery tab of the player information screen: a table of one row holding the four
/// animals' buttons. A button opens the animal in a `GalleryDisplayLayer`, where it plays its
/// actions; a press counts only when the table saw the finger tap its row (a drag that ends on a
/// button opens nothing).
///
/// The buttons are named "galleryAnimal0" to "galleryAnimal3" (their tags, the index of
/// `kAnimals`).
class GalleryLayer : public GameLayer,
                     public engine::TableViewDataSource,
                     public engine::TableViewDelegate {
public:
    /// One gallery animal: its button's frame prefix, its kind name, the colour it eats and the
    /// name the player reads.
    struct Animal {
        const char* buttonFrame;
        const char* kindName;
        BlockColor color;
        const char* displayName;
    };
    static constexpr int kAnimalsPerRow = 4;
    static constexpr int kAnimalCount = 4;
    static const Animal kAnimals[kAnimalCount];
    /// The table: where it stands in the gallery and its size (points), the size of its row.
    static constexpr float kTableX = 120, kTableY = 320, kTableSize = 486;
    static constexpr float kCellWidth = 486, kCellHeight = 243;

    static GalleryLayer* create();
    ~GalleryLayer() override;
    bool init() override;
    /// Nothing: the gallery lives as long as the information screen.
    void Close() override {}

    /// The animal of row `group`, button `index`, or null outside the table.
    static const Animal* GetAnimal(int group, int index);
    /// The sprite frame of animal `index`'s button, normal or `pressed`
    /// ("gallery_btn_cha_mada01_n.png"), or "" outside the table.
    static std::string ButtonFrame(int index, bool pressed);
    /// The button node name of animal `index` ("galleryAnimal2").
    static std::string ButtonName(int index);
    engine::TableView* GetTableView() const { return table_; }
    /// True while a row tap waits for its button's press; the row it was.
    bool IsTouched() const { return touched_; }
    int GetTouchedIndex() const { return touchedIndex_; }

    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned idx) override;
    unsigned numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
    /// An animal's button: the display pop-up for it, when its row was tapped.
    void onMenuItemClicked(engine::Ref* sender);

protected:
    GalleryLayer() = default;

private:
    engine::TableView* table_ = nullptr;  // a child
    bool touched_ = false;
    int touchedIndex_ = -1;
};
