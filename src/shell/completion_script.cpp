/*
 * Builds the bash completion script that --completion=bash prints, from fixed shell text and from
 * word lists and case arms generated from the option table. bash_completion joins the parts in a
 * fixed order. First come the helper functions and the start of _ventax, then the flag and
 * long-option lists, then the value cases. After the flag matching come the command cases, which
 * choose the files to offer. Each generated list sits inside a case statement that the raw strings
 * around it open and close, so each generator emits only whole arms ending in ;;.
 */
#include "shell/completion_script.h"

#include <algorithm>
#include <initializer_list>
#include <set>
#include <string_view>
#include <vector>

#include "shell/option_table.h"
#include "text/encodings.h"

namespace ventax::shell {

namespace {

// The helpers of the script; the lists and the cases made from the table follow them.
constexpr std::string_view helpers =
    R"SCRIPT(# Bash completion for ventax: its flags, its long options and their values, and the files each
# command takes. Written by `ventax --completion=bash` from the program's option table.
# shellcheck shell=bash

# Sets _ventax_found to the names in the file system that begin with $1, whatever bytes they
# hold (line breaks included): a glob gives each name whole, where a list read line by line
# would split a name at its line breaks.
_ventax_glob() {
  local restore
  restore=$(shopt -p nullglob failglob)
  [[ $- == *f* ]] && restore+="; set -f"
  shopt -s nullglob
  shopt -u failglob
  set +f
  _ventax_found=("$1"*)
  eval "$restore"
}

# Sets _ventax_word to $1 without the shell's quoting as typed so far: an opening or closed ' or
# ", and backslash escapes (within double quotes only before $ ` " and \). Nothing is evaluated.
_ventax_unquoted() {
  local word=$1 out="" quote="" c i
  for ((i = 0; i < ${#word}; i = i + 1)); do
    c=${word:i:1}
    if [[ $quote == "'" ]]; then
      if [[ $c == "'" ]]; then quote=""; else out+=$c; fi
    elif [[ $quote == '"' ]]; then
      if [[ $c == '"' ]]; then
        quote=""
      elif [[ $c == "\\" && ${word:i+1:1} == [\$\`\"\\] ]]; then
        i=$((i + 1))
        out+=${word:i:1}
      else
        out+=$c
      fi
    elif [[ $c == "'" || $c == '"' ]]; then
      quote=$c
    elif [[ $c == "\\" ]]; then
      i=$((i + 1))
      out+=${word:i:1}
    else
      out+=$c
    fi
  done
  _ventax_word=$out
}

# Adds the files of the current directory part of $2 whose extension (any case) is one of the
# later arguments, and the directories to look into. With "base" as $1 the extension is left
# off (a compressed catalog is named without its .vx).
_ventax_files() {
  local base=$1 cur=$2
  shift 2
  local file lower ext _ventax_found
  _ventax_glob "$cur"
  for file in "${_ventax_found[@]}"; do
    if [[ -d $file ]]; then
      COMPREPLY+=("$file")
      continue
    fi
    lower=${file,,}
    for ext in "$@"; do
      if [[ $lower == *."$ext" ]]; then
        if [[ $base == base ]]; then
          COMPREPLY+=("${file%.*}")
        else
          COMPREPLY+=("$file")
        fi
        break
      fi
    done
  done
}

# Adds every name that begins with $1.
_ventax_any_file() {
  local _ventax_found
  _ventax_glob "$1"
  COMPREPLY+=("${_ventax_found[@]}")
}

# Adds the words of $1 that begin with $2, each after the prefix $3. The words are split
# without a glob, so that -? and -*a stay as they are.
_ventax_words() {
  local word words
  read -r -d '' -a words <<<"$1"
  for word in "${words[@]}"; do
    [[ $3$word == "$2"* ]] && COMPREPLY+=("$3$word")
  done
}

# Adds the words of $1 as the next item of the comma-separated list $2.
_ventax_list() {
  local done=""
  [[ $2 == *,* ]] && done=${2%,*},
  _ventax_words "$1" "$2" "$done"
  compopt -o nospace 2>/dev/null
}

_ventax() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  local prev=${COMP_WORDS[COMP_CWORD-1]}
  local _ventax_word
  COMPREPLY=()

)SCRIPT";

// After the lists: the option values, the options themselves, and the names of the commands.
constexpr std::string_view middle = R"SCRIPT(
  # After "--" every word is a name.
  local word ended=""
  for word in "${COMP_WORDS[@]:1:COMP_CWORD-1}"; do
    [[ $word == -- ]] && ended=yes
  done

  # An option's value: bash splits "--output=FILE" at the '=' into three words; the value may
  # also be the next word ("--output FILE").
  local option=""
  if [[ -n $ended ]]; then
    :
  elif [[ $cur == = ]]; then
    option=$prev cur=""
  elif [[ $prev == = && $COMP_CWORD -ge 2 ]]; then
    option=${COMP_WORDS[COMP_CWORD-2]}
  elif [[ $cur == --*=* ]]; then
    option=${cur%%=*} cur=${cur#*=}
  elif [[ $prev == --?* && " ${long//$'\n'/ } " == *" $prev= "* ]]; then
    option=$prev
  fi
  if [[ -n $option ]]; then
    _ventax_unquoted "$cur"
    cur=$_ventax_word
    case $option in
)SCRIPT";

// Closes the value case, then offers long options or flags for a word starting with '-' unless
// '--' came before; a single long-option match ending in '=' gets nospace so the value can follow
// directly.
constexpr std::string_view after_values = R"SCRIPT(    esac
    return
  fi

  if [[ -z $ended ]]; then
    case $cur in
      --*)
        _ventax_words "$long" "$cur" ""
        [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == *= ]] && compopt -o nospace 2>/dev/null
        return
        ;;
      -*)
        _ventax_words "$flags" "$cur" ""
        return
        ;;
    esac
  fi

  # The command decides the files: the last command word before the current one.
  compopt -o filenames 2>/dev/null
  _ventax_unquoted "$cur"
  cur=$_ventax_word
  local files="" base="" shadowing=""
  for word in "${COMP_WORDS[@]:1:COMP_CWORD-1}"; do
    [[ $word == -- ]] && break
    case ${word,,} in
)SCRIPT";

// Closes the command case; the last matching command word leaves files and base set, and with no
// such word every file is offered.
constexpr std::string_view tail = R"SCRIPT(    esac
  done
  if [[ -z $files ]]; then
    _ventax_any_file "$cur"
  else
    # shellcheck disable=SC2086 # the extensions are words of their own
    _ventax_files "$base" "$cur" $files
  fi
}

complete -F _ventax ventax
)SCRIPT";

// A word the shell reads as itself: in single quotes when it holds a character the shell
// treats specially.
std::string shell_word(std::string_view word) {
  // These characters would split, expand or quote a word in the shell; a word with none of them is
  // returned as it stands, while -? becomes '-?'.
  if (word.find_first_of(";|&<>()$`\\\"' \t*?[]#~") == std::string_view::npos) {
    return std::string(word);
  }
  // Inside single quotes the shell expands nothing, so the whole word is wrapped at once.
  std::string quoted = "'";
  quoted += word;
  quoted += '\'';
  return quoted;
}

// The parts one after another.
std::string joined(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view part : parts) out += part;
  return out;
}

// Adds a word to a list of words separated by blanks.
void append_word(std::string& list, std::string_view word) {
  if (!list.empty()) list += ' ';
  list += word;
}

// Splits the table's blank-separated values and quotes each one; runs of blanks give empty pieces
// that are skipped, so "a  b " yields "a b": pieces at 0 and 3 are kept, those at 2 and 5 are
// empty.
std::string words_of(std::string_view values) {
  std::string out;
  std::size_t at = 0;
  while (at < values.size()) {
    // find gives npos when no blank is left; min turns it into the end of the string so that the
    // last word is taken too.
    const std::size_t end = std::min(values.find(' ', at), values.size());
    if (end > at) append_word(out, shell_word(values.substr(at, end - at)));
    at = end + 1;
  }
  return out;
}

// The original flags a user types: each entry's form, and the other forms its --help label
// names ("-h, -?"); the catch-all of a settings letter (-s with any other third character,
// which has no help line) is left out.
std::string flag_list() {
  std::vector<std::string> flags;
  for (const OptionEntry& entry : option_table()) {
    // Only original flags that have a form are listed; long options go to long_list.
    if (entry.face != Face::original || entry.form.empty()) continue;
    // A two-character form with no help label is left out as the catch-all.
    if (entry.form.size() == 2 && entry.help_label.empty()) continue;
    flags.emplace_back(entry.form);
    std::string_view label = entry.help_label;
    // Each ", " in the label starts another form: for "-h, -?" the loop finds -? after the comma,
    // and keeps it only because it has two characters, starts with '-' and differs from the
    // entry's own form.
    for (std::size_t comma; (comma = label.find(", ")) != std::string_view::npos;) {
      label.remove_prefix(comma + 2);
      // substr stops at the next comma, or takes the rest of the label when find returns npos.
      const std::string_view other = label.substr(0, label.find(','));
      if (other.size() == 2 && other.front() == '-' && other != entry.form) {
        flags.emplace_back(other);
      }
    }
  }
  std::string out;
  for (const std::string& flag : flags) append_word(out, flag);
  return out;
}

// The long options, each once, with '=' after those that take a value.
std::string long_list() {
  // Entries can share a long form; the set drops a repeat of the same form with the same '='
  // ending.
  std::set<std::string> seen;
  std::string out;
  for (const OptionEntry& entry : option_table()) {
    if (entry.face != Face::long_form) continue;
    const std::string word =
        std::string(entry.form) + (entry.argument == Argument::value ? "=" : "");
    if (!seen.insert(word).second) continue;
    append_word(out, word);
  }
  return out;
}

// One case per option with values.
std::string value_cases() {
  std::string out;
  for (const OptionEntry& entry : option_table()) {
    if (entry.face != Face::long_form || entry.completes == Values::none) continue;
    // Each arm is indented to sit inside the `case $option in` that middle opens, matched against
    // the option word, such as the part before '=' in --name=value.
    out += joined({"      ", entry.form, ")\n        "});
    switch (entry.completes) {
      case Values::files:
        out += "compopt -o filenames 2>/dev/null\n        _ventax_any_file \"$cur\"";
        break;
      case Values::words:
        // The quoted values become the first argument of _ventax_words, with an empty prefix, so a
        // match is offered as typed.
        out += joined({"_ventax_words \"", words_of(entry.values), "\" \"$cur\" \"\""});
        break;
      case Values::word_list:
        // _ventax_list completes only the item after the last comma of the typed list.
        out += joined({"_ventax_list \"", words_of(entry.values), "\" \"$cur\""});
        break;
      case Values::encodings: {
        std::string names;
        // The names come from text::encoding_names, not from the entry's values, each quoted like
        // any other word.
        for (std::string_view name : text::encoding_names()) append_word(names, shell_word(name));
        out += joined({"_ventax_words \"", names, "\" \"$cur\" \"\""});
        break;
      }
      // none was filtered out above, so this arm adds nothing.
      case Values::none: break;
    }
    out += "\n        ;;\n";
  }
  return out;
}

// The option that shares a long command's form (--compress after -i or --import), or null: the
// word is that option when a command that takes the option stands before it.
const OptionEntry* option_sharing_form(const OptionEntry& command) {
  // A match is an entry that is not a command yet has the command's face and form.
  for (const OptionEntry& entry : option_table()) {
    if (!is_command(entry) && entry.face == command.face && entry.form == command.form) {
      return &entry;
    }
  }
  return nullptr;
}

// Whether a command takes an option that shares another command's form.
bool takes_shared_form(const OptionEntry& taker) {
  for (const OptionEntry& command : option_table()) {
    if (!is_command(command)) continue;
    const OptionEntry* shared = option_sharing_form(command);
    // True when the taker is among the commands that accept the shared option, as -i and --import
    // accept --compress.
    if (shared != nullptr && shared->commands.has(taker.id)) return true;
  }
  return false;
}

// One case per command that takes names: the words that name it, and the files it takes.
std::string command_cases() {
  std::string out;
  for (const OptionEntry& entry : option_table()) {
    // Commands without a form, or that stand alone, take no names and so get no arm.
    if (!is_command(entry) || entry.form.empty() || entry.stands_alone) continue;
    std::string pattern(entry.form);
    // An original flag matches by its letter, typed with '-' or '/' and with anything after it: a
    // form -x gives the pattern "-x* | /x*".
    if (entry.face == Face::original) {
      const char letter = entry.form[1];
      const std::string_view letter_text(&letter, 1);
      pattern = joined({"-", letter_text, "* | /", letter_text, "*"});
    }
    std::string files = joined(
        {"files=\"", entry.names.extensions, "\" base=", entry.names.base ? "base" : "full"});
    // A command whose form an option also uses sets files only when no earlier command set
    // shadowing; after such a command the word is that option.
    if (option_sharing_form(entry) != nullptr) files = joined({"[[ -z $shadowing ]] && ", files});
    // A command that takes such an option sets shadowing, so a later word of that form is read as
    // its option rather than as the other command.
    if (takes_shared_form(entry)) files += " shadowing=yes";
    out += joined({"      ", pattern, ") ", files, " ;;\n"});
  }
  return out;
}

}  // namespace

// The order matters: flags and long are declared before middle reads $long, and each generated
// list of cases goes between the raw strings that open and close its case statement.
std::string bash_completion() {
  std::string script(helpers);
  script += joined({"  local flags=\"", flag_list(), "\"\n"});
  script += joined({"  local long=\"", long_list(), "\"\n"});
  script += middle;
  script += value_cases();
  script += after_values;
  script += command_cases();
  script += tail;
  return script;
}

}  // namespace ventax::shell
