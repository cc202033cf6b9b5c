#include "assets/CodeFrameNames.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "Data/Equip.h"
#include "Data/Help.h"
#include "Scenes/Help/HelpLayer.h"
#include "Scenes/MyInformation/GalleryLayer.h"
#include "Scenes/Play/EnemyTypes.h"

namespace fs = std::filesystem;

namespace asset_test {

namespace {

bool IsIdentifierChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

/// Whether the character at `i` continues a number (a digit separator, as in 1'000).
bool InNumber(const std::string& s, size_t i) {
    size_t start = i;
    while (start > 0 && (IsIdentifierChar(s[start - 1]) || s[start - 1] == '\''))
        --start;
    return start < i && std::isdigit(static_cast<unsigned char>(s[start]));
}

using Values = std::vector<std::string>;

Values Numbers(int first, int last) {
    Values out;
    for (int i = first; i <= last; ++i)
        out.push_back(std::to_string(i));
    return out;
}

Values Concat(Values a, const Values& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

/// `format` with printf's %s, %d, %0Nd and %% filled in from `values`, one value per conversion.
std::string Format(const std::string& format, const Values& values) {
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out += format[i];
            continue;
        }
        if (format.at(++i) == '%') {
            out += '%';
            continue;
        }
        const bool zeros = format[i] == '0';
        size_t width = 0;
        for (; std::isdigit(static_cast<unsigned char>(format.at(i))); ++i)
            width = width * 10 + static_cast<size_t>(format[i] - '0');
        std::string value = values.at(next++);
        if (format[i] == 'd' && zeros && value.size() < width)
            value.insert(0, width - value.size(), '0');
        out += value;
    }
    return out;
}

/// Every text `format` makes with one value from each list, in order.
Values Expand(const std::string& format, const std::vector<Values>& lists) {
    std::vector<Values> choices = {{}};
    for (const Values& list : lists) {
        std::vector<Values> longer;
        for (const Values& chosen : choices) {
            for (const std::string& value : list) {
                longer.push_back(chosen);
                longer.back().push_back(value);
            }
        }
        choices = std::move(longer);
    }
    Values out;
    for (const Values& chosen : choices)
        out.push_back(Format(format, chosen));
    return out;
}

}  // namespace

std::vector<SourceLiteral> StringLiterals(const std::string& s, const std::string& file) {
    std::vector<SourceLiteral> out;
    int line = 1;
    size_t i = 0;
    const size_t n = s.size();
    auto skipTo = [&](size_t end) {
        line += static_cast<int>(std::count(s.begin() + i, s.begin() + std::min(end, n), '\n'));
        i = std::min(end, n);
    };
    while (i < n) {
        const char c = s[i];
        const char next = i + 1 < n ? s[i + 1] : '\0';
        const char before = i > 0 ? s[i - 1] : '\0';
        if (c == '/' && next == '/') {
            skipTo(s.find('\n', i));
        } else if (c == '/' && next == '*') {
            const size_t end = s.find("*/", i + 2);
            skipTo(end == std::string::npos ? n : end + 2);
        } else if (c == 'R' && next == '"' && !IsIdentifierChar(before)) {
            const size_t open = s.find('(', i + 2);
            if (open == std::string::npos) break;
            const std::string close = ")" + s.substr(i + 2, open - i - 2) + "\"";
            const size_t end = s.find(close, open);
            const int at = line;
            const std::string text = s.substr(open + 1, std::min(end, n) - open - 1);
            skipTo(end == std::string::npos ? n : end + close.size());
            out.push_back({text, file, at});
        } else if (c == '\'' && InNumber(s, i)) {
            ++i;  // a digit separator: 1'000
        } else if (c == '\'' || c == '"') {
            const int at = line;
            std::string text;
            for (++i; i < n && s[i] != c && s[i] != '\n'; ++i) {
                if (s[i] == '\\' && i + 1 < n) text += s[i++];
                text += s[i];
            }
            ++i;
            if (c == '"') out.push_back({text, file, at});
        } else {
            if (c == '\n') ++line;
            ++i;
        }
    }
    return out;
}

std::vector<SourceLiteral> StringLiteralsUnder(const fs::path& folder) {
    std::vector<fs::path> files;
    if (fs::is_directory(folder)) {
        for (const auto& e : fs::recursive_directory_iterator(folder)) {
            const fs::path& p = e.path();
            if (e.is_regular_file() && (p.extension() == ".h" || p.extension() == ".cpp"))
                files.push_back(p);
        }
    }
    std::sort(files.begin(), files.end());
    std::vector<SourceLiteral> out;
    for (const fs::path& p : files) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        for (SourceLiteral& l : StringLiterals(text.str(), fs::relative(p, folder).string()))
            out.push_back(std::move(l));
    }
    return out;
}

std::vector<SourceLiteral> PngLiteralsUnder(const fs::path& folder) {
    std::vector<SourceLiteral> out;
    for (SourceLiteral& l : StringLiteralsUnder(folder))
        if (EndsWith(l.text, ".png")) out.push_back(std::move(l));
    return out;
}

std::vector<FrameFormat> FrameFormats() {
    // The glows of PlayEffectsBack (kGlowFrames frames each) and the sparkles of PlayEffects
    // (kSparkleNames, kSparkleFrames frames each): "%s%%02d.png" makes each one's frame pattern
    // for AnimationHelper, which counts from 1; "%s%02d.png" makes its first frame.
    const Values glows = {"cake_buff", "game_buff", "blockstand"};
    const Values sparkles = {"add_effect", "buzz"};
    FrameFormat firstFrames{"%s%02d.png", Expand("%s%02d.png", {Concat(glows, sparkles), {"1"}})};
    FrameFormat animationFrames{"%s%%02d.png",
                                Concat(Expand("%s%02d.png", {glows, Numbers(1, 4)}),
                                       Expand("%s%02d.png", {sparkles, Numbers(1, 2)}))};

    // The animals' animations, from the game's own table.
    FrameFormat animals{"%s%04d.png", {}};
    for (const EnemyAnimationInfo& a : kEnemyAnimations) {
        for (int i = a.firstFrame; i < a.firstFrame + a.frameCount; ++i)
            animals.names.push_back(Format("%s%04d.png", {a.name, std::to_string(i)}));
    }

    // The equip screen's pictures, from the game's own functions over every selection index.
    FrameFormat titles{"item_title_%02d.png", {}};
    FrameFormat icons{"item_icon_%02d.png", {}};
    Equip equip;
    for (int k = 0; k < Equip::kSelectionCount; ++k) {
        if (!equip.GetTitleImage(k).empty()) titles.names.push_back(equip.GetTitleImage(k));
        if (!Equip::GetIconImage(k).empty()) icons.names.push_back(Equip::GetIconImage(k));
    }

    // The gallery's animal buttons, from the gallery's own table.
    FrameFormat galleryNormal{"%s_n.png", {}};
    FrameFormat galleryPressed{"%s_s.png", {}};
    for (int i = 0; i < GalleryLayer::kAnimalCount; ++i) {
        galleryNormal.names.push_back(GalleryLayer::ButtonFrame(i, false));
        galleryPressed.names.push_back(GalleryLayer::ButtonFrame(i, true));
    }

    // The help pages' pictures: every page of every topic as the shipped pages count them.
    FrameFormat helpPictures{"Data/Help/help_%02d%02d.png", {}};
    for (int topic = 1; topic <= HelpLayer::kTopicCount; ++topic) {
        Help first;
        const int pages = first.LoadPage(topic, 1, "en") ? first.GetPageCount() : 1;
        for (int page = 1; page <= pages; ++page)
            helpPictures.names.push_back(Help::GetImageFileName(topic, page));
    }

    const Values buffMultipliers = {"4", "8", "16", "32", "64"};  // PlayLayer's kBuffMultipliers
    return {
        firstFrames,
        animationFrames,
        animals,
        titles,
        icons,
        galleryNormal,
        galleryPressed,
        helpPictures,
        // EquipLayer's new-notice badges: kBadgeFrames frames.
        {"push_new%d.png", Expand("push_new%d.png", {Numbers(1, 2)})},
        // BombBlock's fuse: kFireFrameCount frames.
        {"bomb_fire%02d.png", Expand("bomb_fire%02d.png", {Numbers(1, 2)})},
        // PlayLayer's buff notices, two pictures for each multiplier.
        {"buffer_X%d_01.png", Expand("buffer_X%d_01.png", {buffMultipliers})},
        {"buffer_X%d_02.png", Expand("buffer_X%d_02.png", {buffMultipliers})},
        // PlayLayer's count-down: the whole seconds below kCountDownSeconds (11).
        {"count_num%d.png", Expand("count_num%d.png", {Numbers(0, 10)})},
        // The quest rows' level icons and the quest-level-up star: the quest levels of the
        // shipped list (QuestData_en.json has five).
        {"step_%d.png", Expand("step_%d.png", {Numbers(1, 5)})},
        {"quest_lv_star%02d.png", Expand("quest_lv_star%02d.png", {Numbers(1, 5)})},
        // LeaderboardTableViewCell's backgrounds: row 0, and every other row.
        {"cell_%02d.png", Expand("cell_%02d.png", {Numbers(1, 2)})},
        // PlayEffects' cut-ins: both moods of every colour of kColorNames.
        {"cutin_%s_%s.png",
         Expand("cutin_%s_%s.png", {{"angry", "happy"}, {"blue", "green", "red", "yellow"}})},
    };
}

}  // namespace asset_test
