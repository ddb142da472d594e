#pragma once

#include "platform/data/RowArena.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace data::detail {

// One stored version of a row: a table of slot end offsets (uint32 each, the
// high bit marks a null) followed by the slots' bytes. A version is written
// once and never changed, so the change log can share it.
class RowBlob {
public:
    static constexpr std::uint32_t kNullBit = 0x80000000u;

    RowBlob(const char* data, int slotCount) : m_data(data), m_slots(slotCount) {}
    RowBlob(const RowRef& row, int slotCount) : m_data(row.data()), m_slots(slotCount) {}

    bool isNull(int slot) const { return end(slot) & kNullBit; }
    std::string_view bytes(int slot) const
    {
        const std::uint32_t b = slot == 0 ? 0 : (end(slot - 1) & ~kNullBit);
        const std::uint32_t e = end(slot) & ~kNullBit;
        return {m_data + 4 * m_slots + b, e - b};
    }

private:
    std::uint32_t end(int slot) const
    {
        std::uint32_t v;
        std::memcpy(&v, m_data + 4 * slot, 4);
        return v;
    }

    const char* m_data;
    int m_slots;
};

// Builds a row version slot after slot, in slot order.
class RowBuilder {
public:
    void start(int slotCount)
    {
        m_slots = slotCount;
        m_next = 0;
        m_buf.assign(std::size_t(4) * slotCount, '\0');
    }
    void addNull() { close(RowBlob::kNullBit); }
    void add(const void* data, std::size_t size)
    {
        m_buf.append(static_cast<const char*>(data), size);
        close(0);
    }
    void add(std::string_view bytes) { add(bytes.data(), bytes.size()); }
    template <class T> void addPod(const T& v) { add(&v, sizeof v); }
    // Raw payload access for a slot built in place: append bytes, then closeSlot().
    std::string& payload() { return m_buf; }
    void closeSlot() { close(0); }
    int nextSlot() const { return m_next; }
    std::string_view bytes() const { return m_buf; }

private:
    void close(std::uint32_t flag)
    {
        const std::uint32_t e = std::uint32_t(m_buf.size() - std::size_t(4) * m_slots) | flag;
        std::memcpy(m_buf.data() + std::size_t(4) * m_next, &e, 4);
        ++m_next;
    }

    std::string m_buf;
    int m_slots = 0;
    int m_next = 0;
};

template <class T> T readPod(std::string_view bytes)
{
    T v{};
    std::memcpy(&v, bytes.data(), sizeof v);
    return v;
}

} // namespace data::detail
