// RigFiles: the table of parsed files, their stamps, and the worker that reads them ahead.
#include "game/rig_files.h"

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace game {

namespace {
namespace fs = std::filesystem;

// What a parsed document was read from: a file that changes is read again.
struct Stamp {
  bool exists = false;
  std::uintmax_t size = 0;
  fs::file_time_type time{};
  bool operator==(const Stamp&) const = default;
};

Stamp stamp_of(const std::string& path) {
  std::error_code ec;
  Stamp s;
  s.time = fs::last_write_time(path, ec);
  if (ec) return {};
  s.size = fs::file_size(path, ec);
  s.exists = !ec;
  return s;
}

std::atomic<size_t> g_parses{0};

std::shared_ptr<const Json> parse(const std::string& path) {
  ++g_parses;
  std::ifstream f(path, std::ios::binary);
  if (!f) return std::make_shared<const Json>(Json::value_t::discarded);
  return std::make_shared<const Json>(Json::parse(f, nullptr, false));
}

struct Entry {
  enum class State { QUEUED, RUNNING, DONE };
  Stamp stamp;
  State state = State::QUEUED;
  std::shared_ptr<const Json> doc;
};

struct Table {
  std::mutex mutex;
  std::condition_variable done;
  std::unordered_map<std::string, std::shared_ptr<Entry>> entries;
  std::vector<std::thread> workers;

  ~Table() { join(); }

  void join() {
    for (std::thread& t : workers) t.join();
    workers.clear();
  }

  // Parses an entry that nobody has started; false when another thread has it.
  bool claim_and_parse(const std::string& path, Entry& e, std::unique_lock<std::mutex>& lock) {
    if (e.state != Entry::State::QUEUED) return false;
    e.state = Entry::State::RUNNING;
    lock.unlock();
    std::shared_ptr<const Json> doc = parse(path);
    lock.lock();
    e.doc = std::move(doc);
    e.state = Entry::State::DONE;
    done.notify_all();
    return true;
  }
};

Table& table() {
  static Table t;
  return t;
}
}  // namespace

std::shared_ptr<const Json> RigFiles::get(const std::string& path) {
  Table& t = table();
  const Stamp stamp = stamp_of(path);
  std::unique_lock lock(t.mutex);
  std::shared_ptr<Entry>& slot = t.entries[path];
  if (!slot || !(slot->stamp == stamp)) {
    slot = std::make_shared<Entry>();  // a worker still reading the old file finishes the old entry
    slot->stamp = stamp;
  }
  std::shared_ptr<Entry> e = slot;
  t.claim_and_parse(path, *e, lock);
  t.done.wait(lock, [&] { return e->state == Entry::State::DONE; });
  return e->doc;
}

void RigFiles::read_ahead(const std::vector<std::string>& paths) {
#ifdef __EMSCRIPTEN__
  (void)paths;  // no threads in the page: every file is read when it is asked for
#else
  Table& t = table();
  std::vector<std::pair<std::string, std::shared_ptr<Entry>>> fresh;
  {
    std::lock_guard lock(t.mutex);
    for (const std::string& path : paths) {
      std::shared_ptr<Entry>& slot = t.entries[path];
      if (slot) continue;  // parsed or on its way (a changed file is noticed by its get)
      slot = std::make_shared<Entry>();
      slot->stamp = stamp_of(path);
      fresh.emplace_back(path, slot);
    }
  }
  if (fresh.empty()) return;
  t.workers.emplace_back([&t, fresh = std::move(fresh)] {
    for (const auto& [path, entry] : fresh) {
      std::unique_lock lock(t.mutex);
      t.claim_and_parse(path, *entry, lock);
    }
  });
#endif
}

std::vector<std::string> RigFiles::files_of(const std::vector<std::string>& animals, const std::string& player_dir) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const std::string& animal : animals)
    for (const char* file : {"/rig.json", "/anims.json"}) {
      std::string path = player_dir + animal + file;
      if (fs::is_regular_file(path, ec)) out.push_back(std::move(path));
    }
  return out;
}

bool RigFiles::known(const std::string& path) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  return t.entries.count(path) != 0;
}

size_t RigFiles::parse_count() { return g_parses; }

void RigFiles::clear() {
  Table& t = table();
  t.join();
  std::lock_guard lock(t.mutex);
  t.entries.clear();
}

}  // namespace game
