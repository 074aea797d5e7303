#include "driver/src/bench/Statement.h"

#include <sqlite3.h>

namespace vorlix {

Statement::Statement(sqlite3 *db, std::string_view sql) {
    // Persistent: the reader keeps its statements for as long as the port is open.
    m_result = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &m_stmt,
                                  nullptr);
}

Statement::~Statement() { sqlite3_finalize(m_stmt); }

Statement &Statement::bind(int index, int64_t value) {
    sqlite3_bind_int64(m_stmt, index, value);
    return *this;
}

Statement &Statement::bind(int index, std::string_view text) {
    sqlite3_bind_text(m_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
}

Statement &Statement::bind(int index, const std::vector<uint8_t> &blob) {
    // A zero-length blob, not NULL, for an empty vector.
    sqlite3_bind_blob(m_stmt, index, blob.empty() ? "" : static_cast<const void *>(blob.data()),
                      static_cast<int>(blob.size()), SQLITE_TRANSIENT);
    return *this;
}

bool Statement::step() {
    if (!m_stmt) return false;
    m_result = sqlite3_step(m_stmt);
    return m_result == SQLITE_ROW;
}

int Statement::run() {
    while (step()) {}
    int result = m_result;
    reset();
    return result == SQLITE_DONE ? SQLITE_OK : result;
}

void Statement::reset() {
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

int64_t Statement::integer(int column) const { return sqlite3_column_int64(m_stmt, column); }

std::string Statement::text(int column) const {
    const unsigned char *text = sqlite3_column_text(m_stmt, column);
    return text ? std::string(reinterpret_cast<const char *>(text), static_cast<size_t>(sqlite3_column_bytes(m_stmt, column)))
                : std::string();
}

std::vector<uint8_t> Statement::blob(int column) const {
    const auto *data = static_cast<const uint8_t *>(sqlite3_column_blob(m_stmt, column));
    int size = sqlite3_column_bytes(m_stmt, column);
    return data ? std::vector<uint8_t>(data, data + size) : std::vector<uint8_t>();
}

} // namespace vorlix
