#include "driver/src/BenchFile.h"

#include "driver/src/AtomicWrite.h"
#include "driver/src/BenchJson.h"
#include "driver/src/DemoBench.h"
#include "driver/src/FileLock.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace vorlix {

namespace {

// Far above any real bench (a 4K card is some 9 KB of text).
constexpr std::uintmax_t kMaxBenchFileSize = 16u << 20;

} // namespace

BenchFile::BenchFile(std::filesystem::path path) : m_path(std::move(path)) {}

std::filesystem::path BenchFile::lockPath() const { return m_path.string() + ".lock"; }

std::string BenchFile::prepareFolder() const {
    std::error_code ec;
    std::filesystem::path folder = m_path.parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    return ec ? "cannot create the folder " + folder.string() + ": " + ec.message() : "";
}

std::optional<Bench> BenchFile::load(std::string &error) {
    if (error = prepareFolder(); !error.empty()) return std::nullopt;
    FileLock lock(lockPath());
    if (!lock.held()) {
        error = lock.error();
        return std::nullopt;
    }
    return loadLocked(error);
}

std::optional<Bench> BenchFile::loadLocked(std::string &error) {
    std::error_code ec;
    if (!std::filesystem::exists(m_path, ec) && !ec) {
        Bench demo = demoBench();
        if (error = writeFileAtomically(m_path, benchToJson(demo)); !error.empty()) return std::nullopt;
        return demo;
    }
    return read(error);
}

std::optional<Bench> BenchFile::read(std::string &error) const {
    std::error_code ec;
    std::uintmax_t size = std::filesystem::file_size(m_path, ec);
    if (!ec && size > kMaxBenchFileSize) {
        error = "the bench file " + m_path.string() + " is not valid: larger than 16 MiB";
        return std::nullopt;
    }
    std::ifstream in(m_path, std::ios::binary);
    std::string text;
    if (in) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.is_open() || in.bad()) {
        error = "cannot read the bench file " + m_path.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    std::string reason;
    std::optional<Bench> bench = benchFromJson(text, reason);
    if (!bench) error = "the bench file " + m_path.string() + " is not valid: " + reason;
    return bench;
}

std::string BenchFile::update(const std::function<std::string(Bench &)> &change) {
    if (std::string error = prepareFolder(); !error.empty()) return error;
    FileLock lock(lockPath());
    if (!lock.held()) return lock.error();
    std::string error;
    std::optional<Bench> bench = loadLocked(error);
    if (!bench) return error;
    if (error = change(*bench); !error.empty()) return error;
    return writeFileAtomically(m_path, benchToJson(*bench));
}

std::string BenchFile::replace(const Bench &bench) {
    if (std::string error = prepareFolder(); !error.empty()) return error;
    FileLock lock(lockPath());
    if (!lock.held()) return lock.error();
    return writeFileAtomically(m_path, benchToJson(bench));
}

} // namespace vorlix
