#include "platform/data/DeletionOrder.h"

#include <algorithm>
#include <numeric>

namespace data::detail {
namespace {

// Which of `n` places are free, as a Fenwick tree of counts: the k-th free
// place and the free places before one, each in logarithmic time, so that
// many deletions of a large record set stay cheap.
class FreePlaces {
public:
    explicit FreePlaces(std::size_t n) : m_tree(n + 1, 0)
    {
        for (std::size_t i = 1; i <= n; ++i) {
            m_tree[i] += 1;
            const std::size_t parent = i + (i & (~i + 1));
            if (parent <= n) m_tree[parent] += m_tree[i];
        }
        m_top = 1;
        while (m_top * 2 <= n) m_top *= 2;
    }

    // The free places before `place`.
    std::size_t freeBefore(std::size_t place) const
    {
        std::size_t sum = 0;
        for (std::size_t i = place; i > 0; i -= i & (~i + 1)) sum += m_tree[i];
        return sum;
    }

    // The `k`-th free place (from 0); the last free one when there are fewer.
    std::size_t kth(std::size_t k) const
    {
        std::size_t at = 0;
        const std::size_t count = freeCount();
        std::size_t left = count ? std::min(k, count - 1) : 0;
        for (std::size_t step = m_top; step > 0; step /= 2) {
            const std::size_t next = at + step;
            if (next < m_tree.size() && m_tree[next] <= left) {
                at = next;
                left -= m_tree[next];
            }
        }
        return at;   // 0-based: the place after the `at` places counted
    }

    void take(std::size_t place)
    {
        for (std::size_t i = place + 1; i < m_tree.size(); i += i & (~i + 1)) --m_tree[i];
    }

private:
    std::size_t freeCount() const { return freeBefore(m_tree.size() - 1); }

    std::vector<std::size_t> m_tree;
    std::size_t m_top = 1;
};

// The deleted rows in the order they were deleted.
std::vector<std::size_t> bySeq(const std::vector<DeletedRow>& deleted)
{
    std::vector<std::size_t> order(deleted.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return deleted[a].seq < deleted[b].seq; });
    return order;
}

} // namespace

std::vector<std::size_t> originalPlaces(std::size_t keptRows, const std::vector<DeletedRow>& deleted)
{
    std::vector<std::size_t> places(deleted.size());
    if (deleted.empty()) return places;
    // Undone the last first, each row goes back at its place; taken the
    // other way round, the first deleted row is the last to go back, so it
    // stands at its place among all the others, and each one before it at its
    // place among the places still free.
    FreePlaces free(keptRows + deleted.size());
    for (const std::size_t d : bySeq(deleted)) {
        places[d] = free.kth(deleted[d].kept);
        free.take(places[d]);
    }
    return places;
}

void setKeptPlaces(std::vector<DeletedRow>& deleted, const std::vector<std::size_t>& places, std::size_t total)
{
    if (deleted.empty()) return;
    FreePlaces present(total);
    for (const std::size_t d : bySeq(deleted)) {
        deleted[d].kept = present.freeBefore(places[d]);
        present.take(places[d]);
    }
}

} // namespace data::detail
