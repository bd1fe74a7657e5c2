// TextureCache: path normalisation, SVG redirection to imported rasters, the table itself, and
// the workers that decode files ahead of their use.
#include "engine/render/texture_cache.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/core/log.h"
#include "engine/render/resource_paths.h"
#include "engine/render/texture_atlas.h"

namespace engine {

namespace {
// A file decoded ahead. Its state and data are guarded by the cache's mutex.
struct Job {
  enum class State { QUEUED, RUNNING, DONE };
  std::string file;
  int reduction = 1;
  State state = State::QUEUED;
  TextureData data;
};

struct Cache {
  // Used from the main thread only.
  std::unordered_map<std::string, std::shared_ptr<Texture>> table;
  std::unordered_map<std::string, std::shared_ptr<Job>> jobs;  // by key, until their get()
  TextureDetail detail = TextureDetail::FULL;
  std::vector<std::string> without_mips;  // folder keys, each ending in '/'
  std::unordered_set<std::string> halved;  // keys of files halved once more
  bool recording = false;
  std::vector<std::string> recorded;
  std::unordered_set<std::string> recorded_set;

  // Shared with the workers.
  std::mutex mutex;
  std::condition_variable work_ready, job_done;
  std::deque<std::shared_ptr<Job>> queue;
  std::vector<std::thread> workers;
  bool stopping = false;

  ~Cache() { stop(); }

  void work() {
    for (;;) {
      std::shared_ptr<Job> job;
      {
        std::unique_lock lock(mutex);
        work_ready.wait(lock, [this] { return stopping || !queue.empty(); });
        if (stopping) return;
        job = std::move(queue.front());
        queue.pop_front();
        if (job->state != Job::State::QUEUED) continue;  // taken by its get() or dropped
        job->state = Job::State::RUNNING;
      }
      TextureData data = TextureData::read(job->file, job->reduction);
      {
        std::lock_guard lock(mutex);
        job->data = std::move(data);
        job->state = Job::State::DONE;
      }
      job_done.notify_all();
    }
  }

  void start() {
    if (!workers.empty()) return;
    unsigned cores = std::max(2u, std::thread::hardware_concurrency());
    unsigned n = std::min(4u, cores - 1);  // one core stays with the main thread
    for (unsigned i = 0; i < n; ++i) workers.emplace_back([this] { work(); });
  }

  void stop() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    work_ready.notify_all();
    for (std::thread& t : workers) t.join();
    workers.clear();
    std::lock_guard lock(mutex);
    stopping = false;
    queue.clear();  // their jobs stay QUEUED: get() decodes them itself
  }

  // The decoded data of a job, decoding it here when no worker has started it.
  TextureData take(const std::shared_ptr<Job>& job) {
    std::unique_lock lock(mutex);
    if (job->state == Job::State::QUEUED) {
      job->state = Job::State::RUNNING;  // the workers skip it now
      lock.unlock();
      return TextureData::read(job->file, job->reduction);
    }
    job_done.wait(lock, [&] { return job->state == Job::State::DONE; });
    return std::move(job->data);
  }
};

Cache& cache() {
  static Cache c;
  return c;
}

std::string key_of(const std::string& path) {
  return std::filesystem::path(path).lexically_normal().string();
}

bool is_svg(const std::string& path) {
  return path.size() >= 4 && path.compare(path.size() - 4, 4, ".svg") == 0;
}

std::string file_of(const std::string& key) {
  return is_svg(key) ? ResourcePaths::imported_path(key) : ResourcePaths::resolve(key);
}

int reduction_of(const std::string& key) {
  Cache& c = cache();
  const int detail = is_svg(key) && c.detail == TextureDetail::HALF ? 2 : 1;
  return c.halved.count(key) ? 2 * detail : detail;
}

// Forgets the decoding ahead of a key when it is not at the size the key loads at now (a
// worker that has started it finishes it for nobody).
void forget_stale_job(Cache& c, const std::string& key) {
  auto job = c.jobs.find(key);
  if (job == c.jobs.end() || job->second->reduction == reduction_of(key)) return;
  {
    std::lock_guard lock(c.mutex);
    if (job->second->state == Job::State::QUEUED) job->second->state = Job::State::DONE;
  }
  c.jobs.erase(job);
}

// The decoded file of a key: taken from its decoding ahead, or decoded now.
TextureData decode(const std::string& key) {
  Cache& c = cache();
  forget_stale_job(c, key);
  if (auto job = c.jobs.find(key); job != c.jobs.end()) {
    std::shared_ptr<Job> j = std::move(job->second);
    c.jobs.erase(job);
    return c.take(j);
  }
  return TextureData::read(file_of(key), reduction_of(key));
}
}  // namespace

std::shared_ptr<Texture> TextureCache::get(const std::string& path) {
  Cache& c = cache();
  std::string key = key_of(path);
  if (c.recording && c.recorded_set.insert(key).second) c.recorded.push_back(key);
  auto it = c.table.find(key);
  if (it != c.table.end()) return it->second;
  TextureData data = decode(key);
  if (!data.ok()) {
    log_warning(is_svg(key) ? "Image not imported (build again to import it): " + key + " -> " + data.file
                            : "Cannot read image: " + data.file);
    return nullptr;
  }
  TextureOptions options;
  for (const std::string& folder : c.without_mips)
    if (key.compare(0, folder.size(), folder) == 0) options.mipmaps = false;
  auto tex = Texture::create(std::move(data), options);
  c.table.emplace(key, tex);
  return tex;
}

void TextureCache::set_without_mip_levels(const std::vector<std::string>& folders) {
  Cache& c = cache();
  c.without_mips.clear();
  for (const std::string& folder : folders) {
    std::string key = key_of(folder);
    if (key.empty()) continue;
    if (key.back() != '/') key += '/';
    c.without_mips.push_back(std::move(key));
  }
}

void TextureCache::drop(const std::vector<std::string>& paths) {
  Cache& c = cache();
  for (const std::string& path : paths) c.table.erase(key_of(path));
}

bool TextureCache::contains(const std::string& path) { return cache().table.count(key_of(path)) != 0; }

size_t TextureCache::pack(const std::vector<std::string>& paths, TextureOptions options) {
  Cache& c = cache();
  prefetch(paths);  // decoded side by side where there are threads
  std::vector<std::string> keys;
  std::vector<TextureData> files;
  for (const std::string& path : paths) {
    std::string key = key_of(path);
    if (c.table.count(key) || std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
    TextureData data = decode(key);
    if (!data.ok()) continue;
    keys.push_back(std::move(key));
    files.push_back(std::move(data));
  }
  std::vector<std::shared_ptr<Texture>> packed =
      files.size() >= 2 ? pack_into_atlas(files, options) : decltype(packed){};
  if (packed.empty()) {
    for (size_t i = 0; i < files.size(); ++i) c.table.emplace(keys[i], Texture::create(std::move(files[i]), options));
    return 0;
  }
  for (size_t i = 0; i < keys.size(); ++i) c.table.emplace(keys[i], std::move(packed[i]));
  return keys.size();
}

void TextureCache::set_halved(const std::vector<std::string>& paths) {
  Cache& c = cache();
  c.halved.clear();
  for (const std::string& path : paths) c.halved.insert(key_of(path));
}

void TextureCache::set_detail(TextureDetail detail) { cache().detail = detail; }

TextureDetail TextureCache::detail() { return cache().detail; }

TextureDetail TextureCache::detail_for(double svg_import_scale, int tallest_display_height) {
  bool half = svg_import_scale >= 2.0 && tallest_display_height > 0 &&
              tallest_display_height <= HALF_DETAIL_MAX_DISPLAY_HEIGHT;
  return half ? TextureDetail::HALF : TextureDetail::FULL;
}

void TextureCache::prefetch(const std::vector<std::string>& paths) { decode_ahead(paths, false); }

void TextureCache::prefetch_again(const std::vector<std::string>& paths) { decode_ahead(paths, true); }

void TextureCache::decode_ahead(const std::vector<std::string>& paths, bool loaded_too) {
#ifdef __EMSCRIPTEN__
  (void)paths;  // no threads in the page: every file is decoded when it is asked for
  (void)loaded_too;
#else
  Cache& c = cache();
  std::vector<std::shared_ptr<Job>> fresh;
  for (const std::string& path : paths) {
    std::string key = key_of(path);
    forget_stale_job(c, key);
    if ((!loaded_too && c.table.count(key)) || c.jobs.count(key)) continue;
    auto job = std::make_shared<Job>();
    job->file = file_of(key);
    job->reduction = reduction_of(key);
    c.jobs.emplace(key, job);
    fresh.push_back(std::move(job));
  }
  if (fresh.empty()) return;
  {
    std::lock_guard lock(c.mutex);
    for (auto& job : fresh) c.queue.push_back(std::move(job));
  }
  c.start();
  c.work_ready.notify_all();
#endif
}

bool TextureCache::prefetched(const std::string& path) { return cache().jobs.count(key_of(path)) != 0; }

size_t TextureCache::trim(const std::vector<std::string>& keep) {
  Cache& c = cache();
  std::unordered_set<std::string> kept;
  for (const std::string& path : keep) kept.insert(key_of(path));
  size_t dropped = 0, dropped_jobs = 0;
  for (auto it = c.table.begin(); it != c.table.end();) {
    if (it->second.use_count() == 1 && !kept.count(it->first)) {
      it = c.table.erase(it);
      ++dropped;
    } else {
      ++it;
    }
  }
  {
    // Decoded files nobody asked for go (those to keep wait for their get); one still decoding
    // is left to finish (its pixels go at the next trim).
    std::lock_guard lock(c.mutex);
    for (auto it = c.jobs.begin(); it != c.jobs.end();) {
      Job& job = *it->second;
      if (job.state == Job::State::RUNNING || kept.count(it->first)) {
        ++it;
        continue;
      }
      if (job.data.ok()) ++dropped_jobs;
      job.state = Job::State::DONE;
      job.data = {};
      it = c.jobs.erase(it);
    }
  }
#if defined(__GLIBC__)
  // Big pixel buffers freed above go back to the system, not to a free list.
  if (dropped + dropped_jobs > 0) malloc_trim(0);
#endif
  return dropped;
}

void TextureCache::stop_workers() { cache().stop(); }

void TextureCache::start_recording() {
  Cache& c = cache();
  c.recording = true;
  c.recorded.clear();
  c.recorded_set.clear();
}

const std::vector<std::string>& TextureCache::recorded() { return cache().recorded; }

}  // namespace engine
