/*
 * Keeps each registry root as a text file and serves it through integer handles. A handle records
 * just a root and a path, so opening, reading and changing a key each load the whole root file
 * into a flat list of keys and search it by path. Changes are made on that private copy and then
 * written back whole, which means a failed step leaves nothing to undo in memory. One mutex guards
 * the handle table and spans the full load, change and save sequence, so threads cannot overwrite
 * each other's changes.
 */
#include "platform/registry.h"

#include <charconv>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/folder.h"
#include "platform/text_case.h"

namespace platform {
namespace {

// Stored form of one root, one item a line, LF at the end (CR LF accepted):
//   [Software\Dravelund\Pennaro]   a key: its levels from the root, joined by "\"
//   s:ColorSet=2                   a string value of the key above: name=text
//   d:Count=4294967295             a 32-bit value in decimal
// In value names and texts "\" is written "\\", CR "\r" and LF "\n"; in names
// "=" is written "\=". Key names cannot hold CR or LF. Other lines are ignored.
struct Value {
  std::string name;
  // Selects the field that counts: number when true, text when false.
  bool dword = false;
  std::string text;
  uint32_t number = 0;
};

// path is the full path from the root, such as Software\A\B. Nesting exists in this text alone;
// the list itself is flat and keeps the file's order.
struct Key {
  std::string path;
  std::vector<Value> values;
};

using Root = std::vector<Key>;

// Holds a path, not a pointer, because the key list is rebuilt from the file on each call. The
// handle can therefore outlive its key, and later calls simply fail to find the path.
struct Handle {
  bool machine = false;
  std::string path;
};

// Not recursive. OpenPath, Lookup and NewHandle expect the caller to hold it; OpenChild and
// ChangeValues lock it themselves, so their callers must not.
std::mutex g_mutex;
std::map<HKEY, Handle> g_handles;
// Starts at 1 because 0 means no key. Counting up keeps a closed number from going to the next
// open.
HKEY g_next_handle = 1;

bool SameName(std::string_view a, std::string_view b) { return ToLower1252(a) == ToLower1252(b); }

// Without a NUL, find returns npos and substr keeps the whole text.
std::string CString(const std::string& s) { return s.substr(0, s.find('\0')); }

// The levels of a key name without empty ones, joined by "\"; false when a
// level holds a line end.
bool NormalKeyName(const std::string& name, std::string* out) {
  const std::string s = CString(name);
  // Save writes key paths unescaped, so a line end inside one would split its line in the file.
  if (s.find_first_of("\r\n") != std::string::npos) return false;
  out->clear();
  size_t start = 0;
  // The last level has no separator after it: for "A\B" end falls back to 3, start becomes 4 and
  // the loop ends. An empty name gives an empty result and still succeeds.
  while (start <= s.size()) {
    size_t end = s.find('\\', start);
    if (end == std::string::npos) end = s.size();
    if (end > start) {
      if (!out->empty()) *out += '\\';
      out->append(s, start, end - start);
    }
    start = end + 1;
  }
  return true;
}

// Skipping empty sides avoids stray separators. An empty child yields the parent's own path.
std::string Join(const std::string& parent, const std::string& child) {
  if (parent.empty()) return child;
  if (child.empty()) return parent;
  return parent + "\\" + child;
}

// "=" is escaped in names alone, since reading ends a name at its first bare "="; in a text it is
// ordinary.
std::string Escape(std::string_view s, bool name) {
  std::string out;
  for (char c : s) {
    if (c == '\\') out += "\\\\";
    else if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else if (c == '=' && name) out += "\\=";
    else out += c;
  }
  return out;
}

// Unescapes up to the first unescaped "=" when stop_at_equals is set; *pos
// moves past what was read (and past the "=").
std::string Unescape(std::string_view s, size_t* pos, bool stop_at_equals) {
  std::string out;
  size_t i = *pos;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '=' && stop_at_equals) { ++i; break; }
    // A backslash at the very end has nothing to escape and is kept as it is.
    if (c == '\\' && i + 1 < s.size()) {
      const char n = s[++i];
      // Any character but r and n stands for itself, which covers both "\\" and "\=".
      out += n == 'r' ? '\r' : n == 'n' ? '\n' : n;
    } else {
      out += c;
    }
  }
  *pos = i;
  return out;
}

std::string RootFile(bool machine) {
  const std::string folder = RegistryFolder();
  return folder.empty() ? std::string() : folder + (machine ? "machine.reg" : "user.reg");
}

bool Load(bool machine, Root* root) {
  root->clear();
  const std::string file = RootFile(machine);
  if (file.empty()) return false;
  // A missing file is an empty root, but an unreadable one must fail: Save replaces the whole
  // file, so taking it for empty would wipe the stored keys.
  if (GetPathKind(file) == PathKind::kMissing) return true;
  std::string bytes;
  if (!ReadWholeFile(file, &bytes)) return false;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string_view line(bytes.data() + start, end - start);
    start = end + 1;
    // A raw CR here can only be part of the line end, as Save writes a CR within names and texts
    // as an escape.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      root->push_back(Key{std::string(line.substr(1, line.size() - 2)), {}});
    } else if (line.size() >= 2 && (line.substr(0, 2) == "s:" || line.substr(0, 2) == "d:") && !root->empty()) {
      Value v;
      v.dword = line[0] == 'd';
      // Starts behind the "s:" or "d:". For s:a\=b=x the first call returns a=b and leaves pos at
      // 7, so the second returns x. Without a bare "=" the name takes the whole line and the rest
      // is empty.
      size_t pos = 2;
      v.name = Unescape(line, &pos, true);
      const std::string rest = Unescape(line, &pos, false);
      if (v.dword) {
        // An empty or non-numeric rest, or a number above 4294967295, drops the line. Dropped
        // lines are not kept in the list, so the next Save writes the file without them.
        if (std::from_chars(rest.data(), rest.data() + rest.size(), v.number).ec != std::errc()) continue;
      } else {
        v.text = rest;
      }
      root->back().values.push_back(std::move(v));
    }
  }
  return true;
}

bool MakeFolders(const std::string& folder) {
  // The configuration base and our folder below it; the home folder must exist.
  std::string path;
  // Tries each prefix that ends before a "/", parents first, then the whole path. Starting at 1
  // passes over the leading "/", which would give an empty prefix.
  for (size_t i = 1; i <= folder.size(); ++i) {
    if (i == folder.size() || folder[i] == '/') {
      path = folder.substr(0, i);
      if (GetPathKind(path) == PathKind::kMissing) {
        FileError error;
        if (!MakeFolder(path, &error)) return false;
      }
    }
  }
  return true;
}

// Value lines must directly follow their key's line, because Load attaches them to the last key
// read.
bool Save(bool machine, const Root& root) {
  const std::string file = RootFile(machine);
  if (file.empty() || !MakeFolders(RegistryFolder())) return false;
  std::string out;
  for (const Key& key : root) {
    out += "[" + key.path + "]\n";
    for (const Value& v : key.values) {
      out += (v.dword ? "d:" : "s:") + Escape(v.name, true) + "=" +
             (v.dword ? std::to_string(v.number) : Escape(v.text, false)) + "\n";
    }
  }
  return WriteFileAtomic(file, out);
}

// The root itself and "Software" count as existing without a stored entry, so a root can be opened
// before its file exists.
bool IsImplicit(const std::string& path) { return path.empty() || SameName(path, "Software"); }

// The pointer leads into the list and is invalid once a key is added or erased.
Key* FindKey(Root& root, const std::string& path) {
  for (Key& key : root) {
    if (SameName(key.path, path)) return &key;
  }
  return nullptr;
}

bool Exists(Root& root, const std::string& path) { return IsImplicit(path) || FindKey(root, path) != nullptr; }

bool HasSubKeys(const Root& root, const std::string& path) {
  // The closing "\" keeps Software\AB from passing as a sub-key of Software\A, and keeps the key
  // from matching itself.
  const std::string prefix = ToLower1252(path) + "\\";
  for (const Key& key : root) {
    if (ToLower1252(key.path).compare(0, prefix.size(), prefix) == 0) return true;
  }
  return false;
}

HKEY NewHandle(bool machine, const std::string& path) {
  const HKEY h = g_next_handle++;
  g_handles[h] = Handle{machine, path};
  return h;
}

bool Lookup(HKEY key, Handle* handle) {
  const auto it = g_handles.find(key);
  if (key == 0 || it == g_handles.end()) return false;
  *handle = it->second;
  return true;
}

// Opens (or with create, creates) the path below a root; 0 on failure.
HKEY OpenPath(bool machine, const std::string& path, bool create) {
  Root root;
  if (!Load(machine, &root)) return 0;
  if (!Exists(root, path)) {
    if (!create) return 0;
    size_t end = 0;
    // Stores each missing level, parents first. For Software\A\B, end goes 8, 10, npos, giving
    // Software, Software\A and the full path. DeleteKey and ReadRegistryPath count on no level
    // being left out.
    while (end != std::string::npos) {
      end = path.find('\\', end + 1);
      const std::string level = path.substr(0, end);
      if (!Exists(root, level)) root.push_back(Key{level, {}});
    }
    if (!Save(machine, root)) return 0;
  }
  return NewHandle(machine, path);
}

HKEY OpenChild(HKEY parent, const std::string& name, bool create) {
  std::lock_guard<std::mutex> lock(g_mutex);
  Handle h;
  std::string child;
  if (!Lookup(parent, &h) || !NormalKeyName(name, &child)) return 0;
  // An empty name opens a second handle to the parent itself.
  return OpenPath(h.machine, Join(h.path, child), create);
}

// Runs change on the value list of the key's stored entry and saves.
template <typename Change>
bool ChangeValues(HKEY key, Change change) {
  std::lock_guard<std::mutex> lock(g_mutex);
  Handle h;
  Root root;
  if (!Lookup(key, &h) || !Load(h.machine, &root)) return false;
  Key* k = FindKey(root, h.path);
  if (!k) {
    // An implicit key gets its entry with its first value. Any other key without one was deleted
    // after the handle was opened, and must not come back through a value.
    if (!IsImplicit(h.path)) return false;
    root.push_back(Key{h.path, {}});
    k = &root.back();
  }
  // When change returns false nothing is written, so deleting a missing value leaves the file
  // alone.
  return change(&k->values) && Save(h.machine, root);
}

// The value's entry in a list, made when missing.
Value* ValueEntry(std::vector<Value>* values, const std::string& name) {
  for (Value& v : *values) {
    if (SameName(v.name, name)) return &v;
  }
  values->push_back(Value{name, false, {}, 0});
  return &values->back();
}

// The string value of a key; false when missing, no string or too long.
bool ReadString(bool machine, const std::string& path, const std::string& name, size_t buffer, std::string* text) {
  Root root;
  if (!Load(machine, &root)) return false;
  const Key* k = FindKey(root, path);
  if (!k) return false;
  for (const Value& v : k->values) {
    if (!SameName(v.name, name)) continue;
    // buffer includes the terminating zero: with 2047, a text of 2046 bytes fits and one of 2047
    // does not.
    if (v.dword || v.text.size() + 1 > buffer) return false;
    *text = v.text;
    return true;
  }
  return false;
}

}  // namespace

std::string RegistryFolder() {
  std::string base;
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // A relative or empty setting is passed over in favour of HOME.
  if (xdg != nullptr && xdg[0] == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') return std::string();
    base = std::string(home) + "/.config";
  }
  // back() is valid because base starts with "/" on both branches.
  if (base.back() != '/') base += '/';
  return base + "dravelund/";
}

HKEY CRegistry::OpenMachineKey() const {
  std::lock_guard<std::mutex> lock(g_mutex);
  // Needs no create: "Software" is implicit, so this fails only when the file cannot be loaded.
  return OpenPath(true, "Software", false);
}

HKEY CRegistry::OpenUserKey() const {
  std::lock_guard<std::mutex> lock(g_mutex);
  return OpenPath(false, "Software", false);
}

HKEY CRegistry::CreateKey(HKEY parent, const std::string& name) const { return OpenChild(parent, name, true); }

HKEY CRegistry::OpenKey(HKEY parent, const std::string& name) const { return OpenChild(parent, name, false); }

bool CRegistry::DeleteKey(HKEY parent, const std::string& name) const {
  std::lock_guard<std::mutex> lock(g_mutex);
  Handle h;
  std::string child;
  Root root;
  // The check for an empty child matters: Join would return the parent's path and the parent would
  // be deleted.
  if (!Lookup(parent, &h) || !NormalKeyName(name, &child) || child.empty() || !Load(h.machine, &root)) return false;
  const std::string path = Join(h.path, child);
  Key* k = FindKey(root, path);
  if (!k || HasSubKeys(root, path)) return false;
  // erase takes an iterator, so the pointer is turned into an index first.
  root.erase(root.begin() + (k - root.data()));
  return Save(h.machine, root);
}

bool CRegistry::DeleteValue(HKEY key, const std::string& name) const {
  const std::string n = CString(name);
  return ChangeValues(key, [&](std::vector<Value>* values) {
    for (auto it = values->begin(); it != values->end(); ++it) {
      if (SameName(it->name, n)) {
        // Erasing invalidates the iterator, hence the return straight after.
        values->erase(it);
        return true;
      }
    }
    return false;
  });
}

void CRegistry::CloseKey(HKEY key) const {
  if (key == 0) return;
  std::lock_guard<std::mutex> lock(g_mutex);
  g_handles.erase(key);
}

bool CRegistry::SetString(HKEY key, const std::string& name, const std::string& text) const {
  // The whole entry is replaced, so a number can become a string and the name takes its new
  // spelling, while its place in the file stays.
  return ChangeValues(key, [&](std::vector<Value>* values) {
    *ValueEntry(values, CString(name)) = Value{CString(name), false, CString(text), 0};
    return true;
  });
}

bool CRegistry::SetDword(HKEY key, const std::string& name, uint32_t value) const {
  return ChangeValues(key, [&](std::vector<Value>* values) {
    *ValueEntry(values, CString(name)) = Value{CString(name), true, {}, value};
    return true;
  });
}

std::string CRegistry::GetString(HKEY key, const std::string& name, const std::string& default_text) const {
  std::lock_guard<std::mutex> lock(g_mutex);
  Handle h;
  std::string text;
  if (!Lookup(key, &h) || !ReadString(h.machine, h.path, CString(name), 2047, &text)) return default_text;
  return text;
}

std::string ReadRegistryPath(const std::string& path, const std::string& value_name) {
  std::vector<std::string> parts;
  size_t start = 0;
  // Pushes at least one part, even for an empty path, so parts[0] below exists.
  while (true) {
    const size_t end = path.find('/', start);
    parts.push_back(path.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  if (parts.size() < 2) return std::string();
  // The comparison is exact, so a different spelling of the user root's name selects the machine
  // root.
  const bool machine = parts[0] != "HKEY_CURRENT_USER";
  std::string key;
  for (size_t i = 1; i < parts.size(); ++i) {
    std::string level;
    if (!NormalKeyName(parts[i], &level)) return std::string();
    // Empty parts vanish in Join: HKEY_CURRENT_USER/Software/A//B becomes Software\A\B.
    key = Join(key, level);
  }
  std::lock_guard<std::mutex> lock(g_mutex);
  std::string text;
  // A stored key implies its levels above: creating a key stores each of them,
  // and a key with sub-keys cannot be deleted.
  if (!ReadString(machine, key, CString(value_name), 4095, &text)) return std::string();
  return text;
}

}  // namespace platform
