// One prepared SQL statement of a Database: values are bound as parameters,
// never pasted into the SQL text. Reset after every use, so that a cached
// statement holds no lock between commands.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace vorlix {

class Statement {
public:
    Statement(sqlite3 *db, std::string_view sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    bool prepared() const { return m_stmt != nullptr; }

    Statement &bind(int index, int64_t value);
    Statement &bind(int index, std::string_view text);
    Statement &bind(int index, const std::vector<uint8_t> &blob);

    // True while a row is there; false at the end or on an error (see result()).
    bool step();
    // SQLITE_DONE or SQLITE_ROW after a good step, else the error code.
    int result() const { return m_result; }
    // Runs the statement to its end and resets it; the result code.
    int run();
    void reset();

    int64_t integer(int column) const;
    std::string text(int column) const;
    std::vector<uint8_t> blob(int column) const;

private:
    sqlite3_stmt *m_stmt = nullptr;
    int m_result = 0;
};

} // namespace vorlix
