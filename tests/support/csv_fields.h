// The fields of one line of the reference tables kept as CSV beside the tests.
#pragma once
#include <string>
#include <vector>

// The fields of one CSV line; a quoted field may hold commas, and a line end's CR is dropped.
inline std::vector<std::string> SplitCsv(const std::string &line)
{
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (const char ch : line) {
        if (ch == '"')
            quoted = !quoted;
        else if (ch == ',' && !quoted)
            fields.emplace_back();
        else if (ch != '\r')
            fields.back().push_back(ch);
    }
    return fields;
}
