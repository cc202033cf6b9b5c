/*
 * Reads a row's text columns as strings or signed integers, giving SQL NULL a fixed value.
 */
#include "server/SqlConnection.h"

#include "server/Text.h"

namespace tovaro_server {

const std::string& SqlRow::text(std::size_t column) const {
    // Static because the method returns a reference, which must outlive the call.
    static const std::string kEmpty;
    const std::optional<std::string>& value = columns_.at(column);
    return value ? *value : kEmpty;
}

int64_t SqlRow::integer(std::size_t column) const {
    const std::optional<std::string>& value = columns_.at(column);
    if (!value) return 0;
    // The sign comes off before parsing and returns afterwards: "-42" parses as 42.
    const bool negative = !value->empty() && (*value)[0] == '-';
    const std::optional<int64_t> magnitude =
        ParseDecimal(negative ? std::string_view(*value).substr(1) : std::string_view(*value));
    if (!magnitude) throw SqlError(SqlError::Kind::Other, "not an integer: " + *value);
    return negative ? -*magnitude : *magnitude;
}

}  // namespace tovaro_server
