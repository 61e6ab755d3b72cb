#include "compress/encoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <span>

#include "compress/lzss_format.h"
#include "files/byte_reader.h"

namespace ventax::compress {
namespace {

constexpr std::size_t output_buffer_size = 64 * 1024;
constexpr unsigned first_root = N + 1;      // strings that start with byte b hang at rson[first_root + b]
constexpr unsigned ring_size = N + F - 1;   // bytes N.. repeat bytes 0..F-2: a string never wraps

// Loads eight bytes as a big-endian number, so that comparing two loads as integers compares
// the bytes in order, as unsigned values.
inline std::uint64_t load_be64(const std::uint8_t* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
  return word;
}

// The number of leading equal bytes of two different words.
inline unsigned equal_leading_bytes(std::uint64_t a, std::uint64_t b) {
  return static_cast<unsigned>(__builtin_clzll(a ^ b)) >> 3;
}

// a > b ? if_greater : otherwise, computed with a conditional move where the compiler would
// otherwise emit an unpredictable branch.
inline std::size_t pick_if_greater(std::uint64_t a, std::uint64_t b, std::size_t if_greater, std::size_t otherwise) {
#if defined(__x86_64__) && defined(__GNUC__)
  asm("cmpq %[b], %[a]\n\tcmovaq %[g], %[r]"
      : [r] "+r"(otherwise)
      : [a] "r"(a), [b] "r"(b), [g] "r"(if_greater)
      : "cc");
  return otherwise;
#else
  return a > b ? if_greater : otherwise;
#endif
}

// The encoder's whole working state, allocated once per run.
//
// The trees: node k (0..N-1) is the F-byte string at ring position k; N + 1 + b is the root of
// the tree of strings whose first byte is b. links[k].child[0] is lson[k], child[1] is rson[k];
// keeping both in one record lets the walk pick a child by the sign of a comparison without a
// branch. dad[k] is the parent (a node or a root), NIL when k is in no tree. Entry NIL of
// links and dad is scratch: it may be written and is never read for a decision. The ring
// starts as zero bytes; encode fills positions 0 to 4077 with blanks before the first string.
struct EncoderState {
  struct Links {
    std::uint16_t child[2];
  };

  std::array<std::uint8_t, ring_size> ring{};
  std::array<Links, N + 257> links{};
  std::array<std::uint16_t, N + 1> dad{};
  unsigned match_position = 0;
  unsigned match_length = 0;

  std::array<std::uint8_t, output_buffer_size> output{};
  std::size_t output_length = 0;

  std::uint16_t& lson(unsigned k) { return links[k].child[0]; }
  std::uint16_t& rson(unsigned k) { return links[k].child[1]; }

  // Points the link of `parent` that held `old_child` at `new_child`.
  void replace_child(unsigned parent, unsigned old_child, unsigned new_child) {
    links[parent].child[rson(parent) == old_child ? 1 : 0] = static_cast<std::uint16_t>(new_child);
  }

  void init_tree() {
    for (unsigned root = first_root; root < first_root + 256; ++root) rson(root) = NIL;
    std::fill(dad.begin(), dad.begin() + N, NIL);
  }

  // Puts the string at ring position r into its tree and leaves in match_position and
  // match_length the longest match met on the way down (the first of equal length). A string
  // equal in all F bytes to a node takes that node's place in the tree.
  void insert_node(unsigned r) {
    const std::uint8_t* key = &ring[r];
    const std::uint64_t key_head = load_be64(key + 1);  // bytes 1 to 8
    links[r] = {{NIL, NIL}};
    std::size_t p = first_root + key[0];
    std::size_t next = rson(p);
    unsigned right = 1;
    unsigned best_length = 0;
    unsigned best_position = match_position;
    while (next != NIL) {
      p = next;
      // Both children are fetched together with the string, so that the next node is known as
      // soon as the comparison is done, without a branch that would fail half of the time.
      const std::size_t left_child = lson(p);
      const std::size_t right_child = rson(p);
      const std::uint64_t head = load_be64(ring.data() + 1 + p);
      unsigned length;
      if (head != key_head) [[likely]] {
        length = 1 + equal_leading_bytes(head, key_head);
        right = key_head > head ? 1 : 0;
        next = pick_if_greater(key_head, head, right_child, left_child);
      } else {
        const std::uint64_t key_tail = load_be64(key + 9);  // bytes 9 to 16
        const std::uint64_t tail = load_be64(ring.data() + 9 + p);
        if (tail != key_tail) {
          length = 9 + equal_leading_bytes(tail, key_tail);
          right = key_tail > tail ? 1 : 0;
          next = pick_if_greater(key_tail, tail, right_child, left_child);
        } else {
          const std::uint8_t key_last = key[F - 1];
          const std::uint8_t last = ring[p + F - 1];
          if (key_last == last) break;
          length = F - 1;
          right = key_last > last ? 1 : 0;
          next = pick_if_greater(key_last, last, right_child, left_child);
        }
      }
      best_position = length > best_length ? p : best_position;
      best_length = length > best_length ? length : best_length;
    }
    if (next == NIL) {
      links[p].child[right] = static_cast<std::uint16_t>(r);
      dad[r] = static_cast<std::uint16_t>(p);
      match_position = best_position;
      match_length = best_length;
      return;
    }
    // All F bytes agree: r takes p's place and p, the older position, leaves the tree.
    match_position = p;
    match_length = F;
    const unsigned parent = dad[p];
    links[r] = links[p];
    dad[r] = static_cast<std::uint16_t>(parent);
    dad[lson(p)] = static_cast<std::uint16_t>(r);
    dad[rson(p)] = static_cast<std::uint16_t>(r);
    replace_child(parent, p, r);
    dad[p] = NIL;
  }

  // Takes node p out of its tree, if it is in one. A node with two children is replaced by
  // the last node of its left subtree.
  void delete_node(unsigned p) {
    const unsigned parent = dad[p];
    if (parent == NIL) return;
    const unsigned left = lson(p);
    const unsigned right = rson(p);
    unsigned q;
    if (right == NIL) {
      q = left;
    } else if (left == NIL) {
      q = right;
    } else {
      q = left;
      if (rson(q) != NIL) {
        do {
          q = rson(q);
        } while (rson(q) != NIL);
        rson(dad[q]) = lson(q);
        dad[lson(q)] = dad[q];
        lson(q) = static_cast<std::uint16_t>(left);
        dad[left] = static_cast<std::uint16_t>(q);
      }
      rson(q) = static_cast<std::uint16_t>(right);
      dad[right] = static_cast<std::uint16_t>(q);
    }
    dad[q] = static_cast<std::uint16_t>(parent);
    replace_child(parent, p, q);
    dad[p] = NIL;
  }
};

}  // namespace

EncodeTotals encode(files::ByteSource& input, files::ByteSink& output, const EncodeProgress& progress) {
  auto state = std::make_unique<EncoderState>();
  EncoderState& st = *state;

  files::ByteReader reader(input);
  auto read_byte = [&reader] { return reader.next(); };

  EncodeTotals totals{0, 0};
  std::uint64_t progress_mark = 0;

  std::array<std::uint8_t, 1 + 2 * 8> code_buffer{};
  unsigned code_length = 1;
  unsigned mask = 1;
  auto put_group = [&]() {
    if (st.output_length + code_length > st.output.size()) {
      output.write(std::span(st.output.data(), st.output_length));
      st.output_length = 0;
    }
    std::memcpy(st.output.data() + st.output_length, code_buffer.data(), code_length);
    st.output_length += code_length;
    totals.bytes_written += code_length;
  };

  st.init_tree();
  unsigned s = 0;
  unsigned r = initial_ring_position;
  std::fill(st.ring.begin(), st.ring.begin() + r, ring_fill);
  unsigned len = 0;
  for (int c; len < F && (c = read_byte()) >= 0; ++len) st.ring[r + len] = static_cast<std::uint8_t>(c);
  totals.bytes_read = len;
  if (len == 0) return totals;
  for (unsigned i = 1; i <= F; ++i) st.insert_node(r - i);
  st.insert_node(r);

  do {
    if (st.match_length > len) st.match_length = len;
    if (st.match_length <= THRESHOLD) {
      st.match_length = 1;
      code_buffer[0] |= static_cast<std::uint8_t>(mask);
      code_buffer[code_length++] = st.ring[r];
    } else {
      code_buffer[code_length++] = static_cast<std::uint8_t>(st.match_position & 0xFF);
      code_buffer[code_length++] =
          static_cast<std::uint8_t>(((st.match_position >> 4) & 0xF0) | (st.match_length - (THRESHOLD + 1)));
    }
    mask = (mask << 1) & 0xFF;
    if (mask == 0) {
      put_group();
      code_buffer[0] = 0;
      code_length = 1;
      mask = 1;
    }

    const unsigned last = st.match_length;
    unsigned i = 0;
    for (int c; i < last && (c = read_byte()) >= 0; ++i) {
      st.delete_node(s);
      st.ring[s] = static_cast<std::uint8_t>(c);
      if (s < F - 1) st.ring[s + N] = static_cast<std::uint8_t>(c);
      s = (s + 1) & ring_mask;
      r = (r + 1) & ring_mask;
      st.insert_node(r);
    }
    totals.bytes_read += i;
    if (totals.bytes_read > progress_mark) {
      if (progress) progress(totals.bytes_read);
      progress_mark += 1024;
    }
    for (; i < last; ++i) {
      st.delete_node(s);
      s = (s + 1) & ring_mask;
      r = (r + 1) & ring_mask;
      if (--len != 0) st.insert_node(r);
    }
  } while (len > 0);

  if (code_length > 1) put_group();
  if (st.output_length > 0) output.write(std::span(st.output.data(), st.output_length));
  return totals;
}

}  // namespace ventax::compress
