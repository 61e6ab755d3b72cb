/*
 * Compresses a byte span with a sliding-window scheme: a 4096-byte ring, matches of 3 to 18 bytes,
 * and one binary search tree per first byte value, held in the lson, rson and dad tables. encode
 * walks the input one position at a time and asks insert_node for the longest earlier match. It
 * then emits a literal or a position and length pair, and slides the window, deleting the oldest
 * string before its bytes are overwritten. Output goes in groups of up to eight codes behind a
 * flag byte, and console gathers the progress dots and the totals.
 */
#include "catalog/reference_encoder.h"

#include <cstdio>
#include <memory>

namespace ventax::catalog::reference {
namespace {

constexpr int kN = 4096;
// kF is the longest match, and matches of kThreshold bytes or fewer are sent as literals. kNil is
// one past the last ring position and marks an empty link.
constexpr int kF = 18;
constexpr int kThreshold = 2;
constexpr int kNil = kN;

struct State {
  // The ring carries kF-1 extra bytes that mirror its start, so comparing kF bytes from a position
  // near the end reads on without wrapping. rson entries kN+1 to kN+256 are the tree roots, one
  // for each first byte.
  unsigned char ring[kN + kF - 1] = {};
  int lson[kN + 1] = {};
  int rson[kN + 257] = {};
  int dad[kN + 1] = {};
  int match_position = 0;
  int match_length = 0;

  void init_tree() {
    for (int i = kN + 1; i <= kN + 256; i++) rson[i] = kNil;
    for (int i = 0; i < kN; i++) dad[i] = kNil;
  }

  // Inserts the string at r into the tree for its first byte and records the longest match found
  // on the way. On a full kF-byte match, r takes the place of the older node p, and p leaves the
  // tree.
  void insert_node(int r) {
    int diff = 1;
    const unsigned char* key = &ring[r];
    int p = kN + 1 + key[0];
    rson[r] = lson[r] = kNil;
    match_length = 0;
    for (;;) {
      if (diff >= 0) {
        if (rson[p] != kNil) {
          p = rson[p];
        } else {
          rson[p] = r;
          dad[r] = p;
          return;
        }
      } else {
        if (lson[p] != kNil) {
          p = lson[p];
        } else {
          lson[p] = r;
          dad[r] = p;
          return;
        }
      }
      int i;
      for (i = 1; i < kF; i++) {
        diff = key[i] - ring[p + i];
        if (diff != 0) break;
      }
      if (i > match_length) {
        match_position = p;
        match_length = i;
        if (i >= kF) break;
      }
    }
    dad[r] = dad[p];
    lson[r] = lson[p];
    rson[r] = rson[p];
    dad[lson[p]] = r;
    dad[rson[p]] = r;
    if (rson[dad[p]] == p) {
      rson[dad[p]] = r;
    } else {
      lson[dad[p]] = r;
    }
    dad[p] = kNil;
  }

  void delete_node(int p) {
    // Positions that are in no tree have dad set to kNil, so deleting them does nothing.
    if (dad[p] == kNil) return;
    int q;
    if (rson[p] == kNil) {
      q = lson[p];
    } else if (lson[p] == kNil) {
      q = rson[p];
    } else {
      // With two children, p's place goes to q, the rightmost node of its left subtree.
      q = lson[p];
      if (rson[q] != kNil) {
        do {
          q = rson[q];
        } while (rson[q] != kNil);
        rson[dad[q]] = lson[q];
        dad[lson[q]] = dad[q];
        lson[q] = lson[p];
        dad[lson[p]] = q;
      }
      rson[q] = rson[p];
      dad[rson[p]] = q;
    }
    dad[q] = dad[p];
    if (rson[dad[p]] == p) {
      rson[dad[p]] = q;
    } else {
      lson[dad[p]] = q;
    }
    dad[p] = kNil;
  }
};

}  // namespace

Result encode(std::span<const std::uint8_t> input) {
  Result result;
  std::size_t next = 0;
  auto get_byte = [&]() -> int { return next < input.size() ? input[next++] : -1; };

  result.console += "\nCompressing: .";
  auto state = std::make_unique<State>();
  State& st = *state;
  st.init_tree();
  unsigned char code_buffer[17];
  code_buffer[0] = 0;
  int code_length = 1;
  unsigned char mask = 1;
  int s = 0;
  int r = kN - kF;
  // The window before r starts as blanks, so early input can match against them.
  for (int i = s; i < r; i++) st.ring[i] = ' ';
  int len = 0;
  int c = 0;
  for (len = 0; len < kF && (c = get_byte()) != -1; len++)
    st.ring[r + len] = static_cast<unsigned char>(c);
  std::uint32_t bytes_read = len;
  std::uint32_t bytes_written = 0;
  std::uint32_t progress_mark = 0;
  // Empty input returns no bytes and only the opening console text, without totals.
  if (len == 0) return result;
  // Inserting the kF blank strings before r and then r itself sets the first match.
  for (int i = 1; i <= kF; i++) st.insert_node(r - i);
  st.insert_node(r);
  do {
    // Near the end of the input a match can run past the bytes that are left, so it is cut to len.
    if (st.match_length > len) st.match_length = len;
    if (st.match_length <= kThreshold) {
      st.match_length = 1;
      code_buffer[0] |= mask;
      code_buffer[code_length++] = st.ring[r];
    } else {
      // A pair stores the position's low 8 bits, then its high 4 bits above the length minus 3.
      // For example, position 0x9AB with length 5 gives 0xAB and 0x92.
      code_buffer[code_length++] = static_cast<unsigned char>(st.match_position);
      code_buffer[code_length++] = static_cast<unsigned char>(((st.match_position >> 4) & 0xF0) |
                                                              (st.match_length - (kThreshold + 1)));
    }
    mask = static_cast<unsigned char>(mask << 1);
    // After eight codes the mask shifts out to 0, and the group, at most 17 bytes, is flushed.
    if (mask == 0) {
      result.bytes.insert(result.bytes.end(), code_buffer, code_buffer + code_length);
      bytes_written += code_length;
      code_buffer[0] = 0;
      code_length = 1;
      mask = 1;
    }
    int last = st.match_length;
    int i;
    for (i = 0; i < last && (c = get_byte()) != -1; i++) {
      st.delete_node(s);
      st.ring[s] = static_cast<unsigned char>(c);
      // Bytes written into the first kF-1 ring slots are copied to the mirror as well.
      if (s < kF - 1) st.ring[s + kN] = static_cast<unsigned char>(c);
      s = (s + 1) % kN;
      r = (r + 1) % kN;
      st.insert_node(r);
    }
    bytes_read += i;
    // A dot is added each time bytes_read passes the next multiple of 1024, starting from 0, so
    // the first pass always adds one.
    if (bytes_read > progress_mark) {
      result.console += ".";
      progress_mark += 1024;
    }
    // Once the input runs out, the window still slides by the match length. len shrinks, and a
    // position is inserted only while lookahead remains.
    while (i++ < last) {
      st.delete_node(s);
      s = (s + 1) % kN;
      r = (r + 1) % kN;
      if (--len) st.insert_node(r);
    }
  } while (len > 0);
  if (code_length > 1) {
    result.bytes.insert(result.bytes.end(), code_buffer, code_buffer + code_length);
    bytes_written += code_length;
  }
  char line[64];
  std::snprintf(line, sizeof line, "\nOriginal File: %ld bytes\n", static_cast<long>(bytes_read));
  result.console += line;
  std::snprintf(line, sizeof line, "Compressed File: %ld bytes\n",
                static_cast<long>(bytes_written));
  result.console += line;
  return result;
}

}  // namespace ventax::catalog::reference
