#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace asset_test {

/// A string literal of a source file, with where it stands.
struct SourceLiteral {
    std::string text;  ///< the literal's characters, escapes left as written
    std::string file;  ///< the path relative to the folder scanned
    int line = 0;
};

/// The string literals of C++ source text, in order; comments, character literals and the
/// delimiters of raw strings are skipped.
std::vector<SourceLiteral> StringLiterals(const std::string& source, const std::string& file);

/// The string literals of every .h and .cpp file under `folder`, sorted by file.
std::vector<SourceLiteral> StringLiteralsUnder(const std::filesystem::path& folder);
/// Those of them ending in ".png".
std::vector<SourceLiteral> PngLiteralsUnder(const std::filesystem::path& folder);

/// A printf or boost::format pattern of the game's code that makes frame names, with every name
/// it makes.
struct FrameFormat {
    std::string format;
    std::vector<std::string> names;
};

/// Every frame-name pattern of Classes/ with its names, expanded over the values the code gives
/// it. The names come from the game's own tables where they are public and from the ranges
/// written here (naming the constant they follow) where they are not.
std::vector<FrameFormat> FrameFormats();

}  // namespace asset_test
