#pragma once

#include <string>
#include <utility>

#include "Data/IJsonSerializable.h"

/// The equip screen's item texts. The screen fills the two JSON values from
/// "Data/Equip/item_equipment_<language>.txt"; the texts it shows come from the built-in tables,
/// addressed by selection index k = item code + 1 (0 is the general hint).
class Equip : public IJsonSerializable {
public:
    /// Number of selection indices (0 to 8).
    static constexpr int kSelectionCount = 9;

    ~Equip() override = default;

    void Serialize(Json::Value& root) override;
    void Deserialize(Json::Value& root) override;

    /// Reads the item text asset of `language` (a plain code, else "en"). False (logged) when
    /// the file is missing or does not parse; the values stay as they were.
    bool LoadData(const std::string& language);
    /// The asset path for `language`: "Data/Equip/item_equipment_<code>.txt".
    static std::string GetDataFileName(const std::string& language);

    /// The title image sprite frame of selection index `k` ("item_title_00.png" ...).
    std::string GetTitleImage(int k) const;
    /// The description of selection index `k`; the empty string outside 0 to 8.
    std::string GetDescription(int k) const;
    /// The item icon sprite frame of selection index `k` (1 to 8: "item_icon_01.png" ...).
    static std::string GetIconImage(int k);

    const Json::Value& GetTitleImages() const { return titleImages_; }
    void SetTitleImages(Json::Value images) { titleImages_ = std::move(images); }
    const Json::Value& GetDescriptions() const { return descriptions_; }
    void SetDescriptions(Json::Value descriptions) { descriptions_ = std::move(descriptions); }

private:
    Json::Value titleImages_;
    Json::Value descriptions_;
};
