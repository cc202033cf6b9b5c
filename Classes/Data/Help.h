#pragma once

#include <string>
#include <utility>

#include "Data/IJsonSerializable.h"

/// One page of the help screen: a title, a text and a picture, read from
/// "Data/Help/help_TTPP_<language>.txt" (topic TT, page PP, both from 1). Page 1 of a topic also
/// says how many pages the topic has (`pages`). `imagePath` is read and kept but not used: the
/// picture of a page is always "Data/Help/help_TTPP.png".
class Help : public IJsonSerializable {
public:
    /// The most pages a topic may claim; a count outside 1 to this is taken as 1.
    static constexpr int kMaxPages = 20;

    ~Help() override = default;

    /// Writes "pages", "title", "imagePath" and "description".
    void Serialize(Json::Value& root) override;
    /// Reads the four members; an absent or wrongly typed one takes its default (0 or "").
    void Deserialize(Json::Value& root) override;

    /// The page file of `topic` and `page` in `language` (a plain code, else "en").
    static std::string GetDataFileName(int topic, int page, const std::string& language);
    /// The picture of `topic` and `page`: "Data/Help/help_TTPP.png".
    static std::string GetImageFileName(int topic, int page);
    /// Reads the page of `topic` and `page` in `language`, or in "en" when the language has no
    /// such file. False (logged) when neither file can be read or the text does not parse; the
    /// record is then empty.
    bool LoadPage(int topic, int page, const std::string& language);
    /// `pages` kept within 1 to `kMaxPages` (anything else counts as 1).
    int GetPageCount() const;

    int GetPages() const { return pages_; }
    void SetPages(int pages) { pages_ = pages; }
    const std::string& GetTitle() const { return title_; }
    void SetTitle(std::string title) { title_ = std::move(title); }
    const std::string& GetImagePath() const { return imagePath_; }
    void SetImagePath(std::string path) { imagePath_ = std::move(path); }
    const std::string& GetDescription() const { return description_; }
    void SetDescription(std::string description) { description_ = std::move(description); }

private:
    int pages_ = 0;
    std::string title_;
    std::string imagePath_;
    std::string description_;
};
