#include "catalog/encoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <span>

#include "catalog/lzss_format.h"
#include "files/byte_reader.h"

namespace ventax::catalog {
namespace {

constexpr std::size_t output_buffer_size = 64 * 1024;
constexpr unsigned first_root =
    N + 1;  // strings that start with byte b hang at rson[first_root + b]
constexpr unsigned ring_size = N + F - 1;  // bytes N.. repeat bytes 0..F-2: a string never wraps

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
inline std::size_t pick_if_greater(std::uint64_t a, std::uint64_t b, std::size_t if_greater,
                                   std::size_t otherwise) {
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
// the tree of strings whose first byte is b. links[k].side[0] is lson[k], side[1] is rson[k];
// keeping both in one record lets the walk pick a child by the sign of a comparison without a
// branch. dad[k] is the parent (a node or a root), NIL when k is in no tree. Entry NIL of
// links and dad is scratch: it may be written and is never read for a decision. The ring
// starts as zero bytes; encode fills positions 0 to 4077 with blanks before the first string.
//
// Beside its tree shape, every tree keeps its nodes in sorted order in a circular list:
// order[k].side[0] is the node just below k in its tree, side[1] the one just above. The root
// closes the circle: order[root].side[1] is the smallest node, side[0] the largest, and an
// empty tree's root points at itself both ways. The lists let most insertions and deletions
// skip their walk while changing the trees exactly as the walk would. Two facts make that
// exact: the strings in one tree are distinct (an equal string takes the node's place), and a
// node's string does not change while it is in a tree (the ring byte at s is overwritten only
// after node s has left, and no other node in a tree covers it).
struct EncoderState {
  struct Pair {
    std::uint16_t side[2];
  };

  std::array<std::uint8_t, ring_size> ring{};
  std::array<Pair, N + 257> links{};
  std::array<Pair, N + 257> order{};
  std::array<std::uint16_t, N + 1> dad{};
  unsigned match_position = 0;
  unsigned match_length = 0;
  unsigned last_inserted = NIL;  // the position of the last insertion
  unsigned last_replaced = NIL;  // the node it replaced when its string was in the tree already

  std::array<std::uint8_t, output_buffer_size> output{};
  std::size_t output_length = 0;

  std::uint16_t& lson(unsigned k) { return links[k].side[0]; }
  std::uint16_t& rson(unsigned k) { return links[k].side[1]; }

  // Points the link of `parent` that held `old_child` at `new_child`.
  void replace_child(unsigned parent, unsigned old_child, unsigned new_child) {
    links[parent].side[rson(parent) == old_child ? 1 : 0] = static_cast<std::uint16_t>(new_child);
  }

  void init_tree() {
    for (unsigned root = first_root; root < first_root + 256; ++root) {
      rson(root) = NIL;
      order[root] = {{static_cast<std::uint16_t>(root), static_cast<std::uint16_t>(root)}};
    }
    std::fill(dad.begin(), dad.begin() + N, NIL);
  }

  // The sign of the comparison of the F-byte strings at ring positions a and b, bytes taken as
  // unsigned values.
  int compare_strings(unsigned a, unsigned b) const {
    const std::uint8_t* x = ring.data() + a;
    const std::uint8_t* y = ring.data() + b;
    std::uint64_t u = load_be64(x);
    std::uint64_t v = load_be64(y);
    if (u == v) {
      u = load_be64(x + 8);
      v = load_be64(y + 8);
      if (u == v) {  // the last eight bytes overlap the ones just found equal
        u = load_be64(x + F - 8);
        v = load_be64(y + F - 8);
      }
    }
    return (u > v) - (u < v);
  }

  // Hangs r as a leaf at the free child slot `side` of `parent`; in sorted order r then lies
  // next to parent, on that side.
  void attach(unsigned r, unsigned parent, unsigned side) {
    links[r] = {{NIL, NIL}};
    links[parent].side[side] = static_cast<std::uint16_t>(r);
    dad[r] = static_cast<std::uint16_t>(parent);
    const unsigned beyond = order[parent].side[side];
    order[r].side[side] = static_cast<std::uint16_t>(beyond);
    order[r].side[side ^ 1] = static_cast<std::uint16_t>(parent);
    order[beyond].side[side ^ 1] = static_cast<std::uint16_t>(r);
    order[parent].side[side] = static_cast<std::uint16_t>(r);
    last_replaced = NIL;
  }

  // Hangs r, whose string sorts strictly between the neighbours `low` and `high` (either may
  // be the root), where the walk from the root would: of two neighbours in a search tree one
  // is an ancestor of the other, and the walk ends in the one free slot between them, low's
  // right child when high is the ancestor (low is then the largest node of high's left
  // subtree), otherwise high's left child (high is the smallest of low's right subtree).
  void attach_between(unsigned r, unsigned low, unsigned high) {
    if (rson(low) == NIL) {
      attach(r, low, 1);
    } else {
      attach(r, high, 0);
    }
  }

  // r, whose string equals node p's, takes p's place in the tree and in the order, and p, the
  // older position, leaves: the match is (p, F).
  void take_place(unsigned p, unsigned r) {
    match_position = p;
    match_length = F;
    last_replaced = p;
    const unsigned parent = dad[p];
    links[r] = links[p];
    dad[r] = static_cast<std::uint16_t>(parent);
    dad[lson(p)] = static_cast<std::uint16_t>(r);
    dad[rson(p)] = static_cast<std::uint16_t>(r);
    replace_child(parent, p, r);
    dad[p] = NIL;
    order[r] = order[p];
    order[order[p].side[0]].side[1] = static_cast<std::uint16_t>(r);
    order[order[p].side[1]].side[0] = static_cast<std::uint16_t>(r);
  }

  // Puts the string at ring position r into its tree, with the tree changed exactly as the
  // walk from the root changes it. With `need_match` it also leaves in match_position and
  // match_length the longest match met on that walk (the first of equal length); without, it
  // may skip the walk, and the match is left undefined unless the string was in the tree
  // already (then it is (that node, F) in any case).
  void insert_node(unsigned r, bool need_match) {
    const unsigned previous = (r - 1) & ring_mask;
    const bool follows = last_inserted == previous;
    const unsigned replaced = last_replaced;
    last_inserted = r;
    if (follows) {
      if (replaced != NIL && follow_replaced(r, replaced)) return;
      if (!need_match && place_by_neighbour(r, previous)) return;
    }
    if (need_match) {
      walk<true>(r);
    } else {
      walk<false>(r);
    }
  }

  // r - 1's string equalled node p's, so r's string agrees with p + 1's in its first F - 1
  // bytes. If the last bytes agree too and p + 1 is still in a tree, r's string is in the tree
  // already, at p + 1: the walk from the root would stop there with a full match, and r takes
  // its place.
  bool follow_replaced(unsigned r, unsigned p) {
    const unsigned q = (p + 1) & ring_mask;
    if (dad[q] == NIL || ring[q + F - 1] != ring[r + F - 1]) return false;
    take_place(q, r);
    return true;
  }

  // Places r's string without a walk when its neighbours can be found from those of r - 1.
  // When r - 1's string and its neighbour n agree in the first byte, n + 1's string sorts on
  // the same side of r's as n's does of r - 1's; when they agree in the first two bytes too,
  // n + 1 (if still in a tree) is in r's tree. Whatever the candidate x, one comparison says on
  // which side of x r's string lies and one more with x's list neighbour on that side says
  // whether r's string falls strictly between the two: then they are its neighbours in the
  // tree (attach_between). An equal string is the full match the walk would stop at. Any
  // other outcome gives no answer, and the caller walks.
  bool place_by_neighbour(unsigned r, unsigned previous) {
    for (unsigned side = 0; side < 2; ++side) {
      const unsigned n = order[previous].side[side];
      if (n >= N) continue;  // r - 1 is the smallest or the largest in its tree
      const unsigned x = (n + 1) & ring_mask;
      if (dad[x] == NIL || ring[x] != ring[r]) continue;
      const int to_x = compare_strings(r, x);
      if (to_x == 0) {
        take_place(x, r);
        return true;
      }
      const unsigned toward = to_x > 0 ? 1 : 0;  // the side of x on which r's string lies
      const unsigned y = order[x].side[toward];
      if (y < N) {
        const int to_y = compare_strings(r, y);
        if (to_y == 0) {
          take_place(y, r);
          return true;
        }
        if ((to_y > 0) == (toward == 1)) continue;  // r's string lies beyond y too
      }
      if (toward == 1) {
        attach_between(r, x, y);
      } else {
        attach_between(r, y, x);
      }
      return true;
    }
    return false;
  }

  // The walk from the root of r's tree down to a free slot, or to the node whose string equals
  // r's. Tracking the match is left out where nobody reads it.
  template <bool track_match>
  void walk(unsigned r) {
    const std::uint8_t* key = &ring[r];
    const std::uint64_t key_head = load_be64(key + 1);  // bytes 1 to 8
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
      if constexpr (track_match) {
        best_position = length > best_length ? p : best_position;
        best_length = length > best_length ? length : best_length;
      }
    }
    if (next == NIL) {
      attach(r, static_cast<unsigned>(p), right);
      if constexpr (track_match) {
        match_position = best_position;
        match_length = best_length;
      }
      return;
    }
    // All F bytes agree: r takes p's place and p, the older position, leaves the tree.
    take_place(static_cast<unsigned>(p), r);
  }

  // Takes node p out of its tree, if it is in one. A node with two children is replaced by
  // the last node of its left subtree, which is p's neighbour below in the order.
  void delete_node(unsigned p) {
    const unsigned parent = dad[p];
    if (parent == NIL) return;
    const unsigned left = lson(p);
    const unsigned right = rson(p);
    const unsigned below = order[p].side[0];
    const unsigned above = order[p].side[1];
    unsigned q;
    if (right == NIL) {
      q = left;
    } else if (left == NIL) {
      q = right;
    } else {
      q = below;
      if (q != left) {  // q is the right child of its parent and has no right child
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
    order[below].side[1] = static_cast<std::uint16_t>(above);
    order[above].side[0] = static_cast<std::uint16_t>(below);
  }

  // Fills the ring before the first string: blanks before position r, then up to F bytes of
  // input from r on. Returns how many bytes came.
  unsigned fill_first(files::ByteReader& reader, unsigned r) {
    std::fill(ring.begin(), ring.begin() + r, ring_fill);
    unsigned len = 0;
    for (int c; len < F && (c = reader.next()) >= 0; ++len) {
      ring[r + len] = static_cast<std::uint8_t>(c);
    }
    return len;
  }

  // Moves the window on by up to `count` bytes of input: each new byte replaces the oldest
  // string s, and the string at the new r goes into its tree. Only the last insertion of an
  // item looks for the next match. Returns how many bytes came before the input ended.
  unsigned slide(files::ByteReader& reader, unsigned count, unsigned& s, unsigned& r) {
    unsigned i = 0;
    for (int c; i < count && (c = reader.next()) >= 0; ++i) {
      delete_node(s);
      ring[s] = static_cast<std::uint8_t>(c);
      if (s < F - 1) ring[s + N] = static_cast<std::uint8_t>(c);
      s = (s + 1) & ring_mask;
      r = (r + 1) & ring_mask;
      insert_node(r, i + 1 == count);
    }
    return i;
  }

  // The rest of an item once the input has ended: positions `done` to count - 1 move on with
  // no new byte, and the look-ahead `len` shrinks by one each.
  void drain(unsigned done, unsigned count, unsigned& s, unsigned& r, unsigned& len) {
    for (unsigned i = done; i < count; ++i) {
      delete_node(s);
      s = (s + 1) & ring_mask;
      r = (r + 1) & ring_mask;
      if (--len != 0) insert_node(r, i + 1 == count);
    }
  }
};

// The code groups of the output: a flag byte, then eight items (a literal byte, or a match's
// two bytes), the flag's bit k set when item k is a literal. Groups are gathered in the
// state's output buffer and written when it is full and at the end.
class CodeGroups {
 public:
  CodeGroups(EncoderState& state, files::ByteSink& output, EncodeTotals& totals)
      : st_(state), output_(output), totals_(totals) {}

  void literal(std::uint8_t byte) {
    code_buffer_[0] |= static_cast<std::uint8_t>(mask_);
    code_buffer_[code_length_++] = byte;
    next_item();
  }

  void match(unsigned position, unsigned length) {
    code_buffer_[code_length_++] = static_cast<std::uint8_t>(position & 0xFF);
    code_buffer_[code_length_++] =
        static_cast<std::uint8_t>(((position >> 4) & 0xF0) | (length - (THRESHOLD + 1)));
    next_item();
  }

  // Writes the last, partial group and whatever the buffer still holds.
  void finish() {
    if (code_length_ > 1) put_group();
    if (st_.output_length > 0) output_.write(std::span(st_.output.data(), st_.output_length));
  }

 private:
  void next_item() {
    mask_ = (mask_ << 1) & 0xFF;
    if (mask_ != 0) return;
    put_group();
    code_buffer_[0] = 0;
    code_length_ = 1;
    mask_ = 1;
  }

  void put_group() {
    if (st_.output_length + code_length_ > st_.output.size()) {
      output_.write(std::span(st_.output.data(), st_.output_length));
      st_.output_length = 0;
    }
    std::memcpy(st_.output.data() + st_.output_length, code_buffer_.data(), code_length_);
    st_.output_length += code_length_;
    totals_.bytes_written += code_length_;
  }

  EncoderState& st_;
  files::ByteSink& output_;
  EncodeTotals& totals_;
  std::array<std::uint8_t, 1 + 2 * 8> code_buffer_{};
  unsigned code_length_ = 1;
  unsigned mask_ = 1;
};

}  // namespace

EncodeTotals encode(files::ByteSource& input, files::ByteSink& output,
                    const EncodeProgress& progress) {
  auto state = std::make_unique<EncoderState>();
  EncoderState& st = *state;
  files::ByteReader reader(input);
  EncodeTotals totals{0, 0};

  st.init_tree();
  unsigned s = 0;
  unsigned r = initial_ring_position;
  unsigned len = st.fill_first(reader, r);
  totals.bytes_read = len;
  if (len == 0) return totals;
  // The first strings go in from r - 1 downwards; the shortcuts of insert_node that rely on
  // the insertion just before being at r - 1 see that this is not so for r.
  for (unsigned i = 1; i <= F; ++i) st.insert_node(r - i, false);
  st.insert_node(r, true);

  CodeGroups groups(st, output, totals);
  std::uint64_t progress_mark = 0;
  do {
    if (st.match_length > len) st.match_length = len;
    if (st.match_length <= THRESHOLD) {
      st.match_length = 1;
      groups.literal(st.ring[r]);
    } else {
      groups.match(st.match_position, st.match_length);
    }
    const unsigned last = st.match_length;
    const unsigned read = st.slide(reader, last, s, r);
    totals.bytes_read += read;
    if (totals.bytes_read > progress_mark) {
      if (progress) progress(totals.bytes_read);
      progress_mark += 1024;
    }
    st.drain(read, last, s, r, len);
  } while (len > 0);
  groups.finish();
  return totals;
}

}  // namespace ventax::catalog
