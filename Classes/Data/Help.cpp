/*
 * Loads one help page's texts from a JSON asset chosen by topic, page and language, and builds the
 * matching image name. LoadPage clears the object before it reads, so a failed load leaves no text
 * of the previous page behind.
 */
#include "Data/Help.h"

#include <boost/format.hpp>

#include "Data/GameData.h"
#include "Data/JsonField.h"
#include "Data/JsonSerializer.h"
#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"

void Help::Serialize(Json::Value& root) {
    root["pages"] = pages_;
    root["title"] = title_;
    root["imagePath"] = imagePath_;
    root["description"] = description_;
}

void Help::Deserialize(Json::Value& root) {
    pages_ = JsonField::GetInt(root, "pages", 0);
    title_ = JsonField::GetString(root, "title", "");
    imagePath_ = JsonField::GetString(root, "imagePath", "");
    description_ = JsonField::GetString(root, "description", "");
}

std::string Help::GetDataFileName(int topic, int page, const std::string& language) {
    // The code becomes part of a path: only a plain one is used.
    const std::string code =
        GameData::IsPlainLanguageCode(language) ? language : GameData::kDefaultLanguage;
    // Topic 1, page 2 in "zh_CN" gives "Data/Help/help_0102_zh_CN.txt".
    return (boost::format("Data/Help/help_%02d%02d_%s.txt") % topic % page % code).str();
}

std::string Help::GetImageFileName(int topic, int page) {
    return (boost::format("Data/Help/help_%02d%02d.png") % topic % page).str();
}

bool Help::LoadPage(int topic, int page, const std::string& language) {
    *this = Help();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string name = GetDataFileName(topic, page, language);
    // Falls back to the default language only when the file is absent; one that exists but does
    // not parse makes the load fail.
    if (!files->isFileExist(name)) name = GetDataFileName(topic, page, GameData::kDefaultLanguage);
    std::string text;
    if (!files->getContents(name, &text)) return false;  // the file utilities say why
    if (!JsonSerializer::Deserialize(this, text)) {
        engine::log("Help: %s does not parse", name.c_str());
        *this = Help();
        return false;
    }
    return true;
}

int Help::GetPageCount() const {
    // A text without "pages" reads as 0 and counts as one page, as does a number above kMaxPages.
    return pages_ >= 1 && pages_ <= kMaxPages ? pages_ : 1;
}
