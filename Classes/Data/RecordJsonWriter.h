#pragma once

#include <string>

namespace Json {
class Value;
}

/// Writes the styled JSON text of the records: the layout of jsoncpp's `Json::StyledWriter`
/// (members in byte order of their keys, one per line, three spaces of indentation per level,
/// `"key" : value`, an array of plain values on one line as `[ a, b ]` while that line stays
/// under 74 characters, a final newline), with reals in the notation older jsoncpp writers
/// used, which the save file's digest and every stored record were written in. Comments on
/// values are not written (records carry none).
class RecordJsonWriter {
public:
    /// The styled text of `root`, reals in the older notation (`RealText`).
    static std::string Write(const Json::Value& root);
    /// The styled text of `root` exactly as this machine's `Json::StyledWriter` writes it (reals
    /// in its own notation: 0.5 is "0.5"). Records saved by builds before the older notation came
    /// back are in it.
    static std::string WriteInLibraryNotation(const Json::Value& root);

    /// A real in the older notation: printf's "%#.16g", then the zeros after the last non-zero
    /// digit cut to one when only digits stand between them and the decimal point (0.5 is
    /// "0.50", 0.25 "0.250", 1 "1.0", 0 "0.0"); an exponent form stays as printf writes it
    /// ("1.000000000000000e+20"). Two cases the older writers got wrong are mended, since their
    /// text is not JSON: sixteen digits before the point get a zero after it
    /// ("2500000000000000.0", not "2500000000000000."), and a value that is not finite is
    /// written as this jsoncpp writes it ("null", "1e+9999", "-1e+9999"), not "nan" or "inf".
    static std::string RealText(double value);
};
