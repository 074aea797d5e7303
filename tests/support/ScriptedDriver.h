// A scripted reader driver for tests: fills TheDriver() with thunks that
// record every call (name and integer arguments, in order) and answer from
// per-entry handlers or a per-entry status (0 by default).
//
//   ScriptedDriver drv;                       // installs itself
//   drv.on<&CReaderDriver::rf_anticoll>([](int, unsigned char, unsigned char *snr,
//                                          unsigned char *len) {
//       memcpy(snr, "\x01\x02\x03\x04", 4); *len = 4; return 0; });
//   drv.setStatus("rf_request", 0x14);
//   EXPECT_EQ(drv.names(), (std::vector<std::string>{"rf_antenna_sta", ...}));
#pragma once

#include "app/ReaderDriver.h"

#include <any>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

namespace testing_support {

class ScriptedDriver {
public:
    struct Call {
        std::string name;
        std::vector<long long> args; // integer arguments only, in order
    };

    ScriptedDriver() {
        s_current = this;
        TheDriver().ForEachEntry([&](auto ordinal, const char *name, bool, auto &slot) {
            using Slot = std::remove_reference_t<decltype(slot)>;
            m_names[decltype(ordinal)::value] = *name ? name : "reserved";
            slot = &Thunk<decltype(ordinal)::value, Slot>::fn;
        });
    }
    ~ScriptedDriver() {
        TheDriver().ForEachEntry([](auto, const char *, bool, auto &slot) { slot = nullptr; });
        s_current = nullptr;
    }
    ScriptedDriver(const ScriptedDriver &) = delete;
    ScriptedDriver &operator=(const ScriptedDriver &) = delete;

    // Handler for one entry; its parameters are those of the entry.
    template <auto Member, class Fn>
    void on(Fn fn) {
        using Slot = std::remove_reference_t<decltype(TheDriver().*Member)>;
        m_handlers[nameOf<Member>()] = toFunction(static_cast<Slot>(nullptr), std::move(fn));
    }
    // Status returned by an entry without a handler.
    void setStatus(const std::string &name, int status) { m_status[name] = status; }

    std::vector<Call> calls;
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto &c : calls) out.push_back(c.name);
        return out;
    }
    void clearCalls() { calls.clear(); }

private:
    template <unsigned Ord, class Sig> struct Thunk;
    template <unsigned Ord, class... A>
    struct Thunk<Ord, int(VORLIX_API *)(A...)> {
        static int VORLIX_API fn(A... a) { return s_current->dispatch<Ord, A...>(a...); }
    };

    template <class... A, class Fn>
    static std::any toFunction(int(VORLIX_API *)(A...), Fn fn) {
        return std::function<int(A...)>(std::move(fn));
    }

    template <auto Member>
    static std::string nameOf() {
        std::string found;
        auto &drv = TheDriver();
        drv.ForEachEntry([&](auto, const char *name, bool, auto &slot) {
            if (static_cast<const void *>(&slot) == static_cast<const void *>(&(drv.*Member)))
                found = name;
        });
        return found;
    }

    template <class T>
    static void record(std::vector<long long> &out, T v) {
        if constexpr (std::is_integral_v<T>) out.push_back(static_cast<long long>(v));
    }

    template <unsigned Ord, class... A>
    int dispatch(A... a) {
        const std::string &name = m_names[Ord];
        Call call{name, {}};
        (record(call.args, a), ...);
        calls.push_back(std::move(call));
        auto h = m_handlers.find(name);
        if (h != m_handlers.end())
            return std::any_cast<std::function<int(A...)> &>(h->second)(a...);
        auto s = m_status.find(name);
        return s == m_status.end() ? 0 : s->second;
    }

    inline static ScriptedDriver *s_current = nullptr;
    std::map<unsigned, std::string> m_names;
    std::map<std::string, std::any> m_handlers;
    std::map<std::string, int> m_status;
};

} // namespace testing_support
