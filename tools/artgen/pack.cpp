// The art pack runner: expands rows into files, makes each distinct file once (in parallel),
// writes what changed and keeps files that were replaced by hand.
#include "pack.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <ctime>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "image_write.h"
#include "sound_write.h"

namespace artgen {

namespace fs = std::filesystem;

// A single-file row has count 1; the plural forms pass a pattern and its count on to row_paths.
Row picture(std::string path, PictureMaker make) { return {std::move(path), 1, make}; }
Row pictures(std::string pattern, int count, PictureMaker make) { return {std::move(pattern), count, make}; }
Row sound(std::string path, SoundMaker make) { return {std::move(path), 1, make}; }
Row sounds(std::string pattern, int count, SoundMaker make) { return {std::move(pattern), count, make}; }
Row font(std::string path, FontFile file) { return {std::move(path), 1, file}; }

namespace {
// A resource list spells paths as the program opens them ("./res/..."); the pack keys its files
// by the plain relative path.
std::string pack_path(const ResourceFile& file) {
  std::string path = file.path;
  // rfind at position 0 only tests for the prefix: "./res/a.png" becomes "res/a.png", while
  // "res/a.png" is left as it is.
  if (path.rfind("./", 0) == 0) path.erase(0, 2);
  return path;
}
}  // namespace

Row picture(const ResourceFile& file, PictureMaker make) { return {pack_path(file), file.count, make}; }
Row sound(const ResourceFile& file, SoundMaker make) { return {pack_path(file), file.count, make}; }
Row font(const ResourceFile& file, FontFile font_file) { return {pack_path(file), 1, font_file}; }

std::vector<std::string> row_paths(const Row& row) {
  // The row's path and count go through resource_paths; generate numbers the returned paths from 1
  // in order, and that number is what the maker receives. The kind given is PICTURE for every row.
  return resource_paths(ResourceFile{row.path.c_str(), ResourceKind::PICTURE, 0, row.count});
}

namespace {

using Bytes = std::vector<uint8_t>;

bool read_file(const fs::path& p, Bytes* out) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

bool write_file(const fs::path& p, const Bytes& bytes) {
  std::error_code ec;
  // A failed directory creation is not reported here; it shows up as the open below failing.
  fs::create_directories(p.parent_path(), ec);
  fs::path tmp = p;
  // Bytes go to a .part file first and replace the target only by rename, so a write that fails
  // partway leaves the old file as it was.
  tmp += ".part";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
  }
  fs::rename(tmp, p, ec);
  return !ec;
}

// FNV-1a, 64 bits: enough to tell our bytes from someone else's.
uint64_t fingerprint(const Bytes& b) {
  // The FNV-1a 64-bit offset basis and prime; each byte is xored in, then multiplied, wrapping
  // modulo 2^64.
  uint64_t h = 0xCBF29CE484222325ull;
  for (uint8_t v : b) h = (h ^ v) * 0x100000001B3ull;
  return h;
}

bool ends_with(const std::string& s, const char* ext) {
  std::string e = ext;
  // Compares the tail only when s is long enough: "a.tga" ends with ".tga", "tga" does not.
  return s.size() >= e.size() && s.compare(s.size() - e.size(), e.size(), e) == 0;
}

// One distinct file to make; several programs may share it.
struct Product {
  const Row* row;
  int number;
  std::string sample_path;  // a path it is written under (its extension picks the writer)
  Bytes bytes;
  Bytes licence;  // fonts only
  std::string error;
  double seconds = 0;
};

void make_product(Product& p) {
  const Row& row = *p.row;
  // The row's variant picks the work: pictures are drawn and encoded by extension, sounds are
  // synthesised in the format their extension names, and fonts are copied from the system with a
  // licence text built for them.
  if (auto* maker = std::get_if<PictureMaker>(&row.make)) {
    Canvas c = (*maker)(p.number);
    Bytes rgba = c.to_rgba8();
    if (ends_with(p.sample_path, ".tga")) p.bytes = encode_tga(rgba, c.width(), c.height());
    else if (ends_with(p.sample_path, ".png")) p.bytes = encode_png(rgba, c.width(), c.height());
    else p.error = "no picture writer for this extension";
  } else if (auto* maker = std::get_if<SoundMaker>(&row.make)) {
    SoundFormat format;
    if (!sound_format_for(p.sample_path, &format)) {
      p.error = "no sound writer for this extension";
      return;
    }
    p.bytes = encode_sound((*maker)(p.number), format);
  } else {
    const FontFile& f = std::get<FontFile>(row.make);
    // An empty font file counts as missing.
    if (!read_file(f.source, &p.bytes) || p.bytes.empty()) {
      p.error = std::string("font ") + f.source + " missing (install the Debian package " + f.package + ")";
      return;
    }
    Bytes text;
    // The result of reading the licence is not checked, so a missing licence leaves only the
    // header line in p.licence.
    read_file(f.licence, &text);
    std::string head = fs::path(p.sample_path).filename().string() + " is " + fs::path(f.source).filename().string() +
                       " from the Debian package " + f.package + ", under this licence:\n\n";
    p.licence.assign(head.begin(), head.end());
    p.licence.insert(p.licence.end(), text.begin(), text.end());
  }
  // Catches encoders that return no bytes without setting an error, such as encode_png on failure.
  if (p.bytes.empty() && p.error.empty()) p.error = "encoding failed";
}

// Processor time of the calling thread: what a product costs, whatever else the machine runs.
double thread_seconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

std::string licence_path(const std::string& font_path) {
  fs::path p(font_path);
  return (p.parent_path() / (p.stem().string() + ".LICENSE.txt")).string();
}

std::map<std::string, uint64_t> read_manifest(const fs::path& p) {
  std::map<std::string, uint64_t> m;
  std::ifstream in(p);
  std::string line;
  while (std::getline(in, line)) {
    // "<16 hex digits> <path>"; comments and damaged lines are skipped.
    uint64_t hash = 0;
    // A valid line has hex in columns 0-15, a space at 16 and the path from 17, so it is at least
    // 18 characters long.
    if (line.size() < 18 || line[16] != ' ') continue;
    auto [end, err] = std::from_chars(line.data(), line.data() + 16, hash, 16);
    if (err != std::errc() || end != line.data() + 16) continue;
    m[line.substr(17)] = hash;
  }
  return m;
}

void write_manifest(const fs::path& p, const std::map<std::string, uint64_t>& m) {
  std::ostringstream out;
  out << "# Files the art pack wrote here (fingerprint, path). A file that no longer matches was\n"
         "# replaced by hand and is kept; delete it to get the pack's file back.\n";
  for (const auto& [path, hash] : m) {
    char h[17];
    std::snprintf(h, sizeof h, "%016llx", static_cast<unsigned long long>(hash));
    out << h << ' ' << path << '\n';
  }
  std::string s = out.str();
  Bytes old;
  // Rewriting is skipped when the text is unchanged, so a run with nothing new leaves the manifest
  // untouched.
  if (read_file(p, &old) && std::string(old.begin(), old.end()) == s) return;
  write_file(p, Bytes(s.begin(), s.end()));
}

}  // namespace

bool generate(const std::vector<ProgramPack>& packs, const RunOptions& options) {
  std::vector<const ProgramPack*> chosen;
  // An empty program list selects every pack.
  for (const auto& pack : packs)
    if (options.programs.empty() ||
        std::find(options.programs.begin(), options.programs.end(), pack.program) != options.programs.end())
      chosen.push_back(&pack);
  if (chosen.empty()) {
    std::fprintf(stderr, "artgen: no such program\n");
    return false;
  }

  // Distinct products: a row's maker and number (with the file type) identify the bytes.
  std::vector<Product> products;
  std::map<std::string, size_t> index;
  // Pictures and sounds are keyed by their maker's function address, fonts by their source path,
  // then by number and extension: the same maker and number written as .tga and as .png become two
  // products, while two programs asking for the same .png share one.
  auto key_of = [](const Row& row, int number, const std::string& path) {
    std::ostringstream k;
    std::visit([&](auto&& m) {
      using T = std::decay_t<decltype(m)>;
      if constexpr (std::is_same_v<T, FontFile>) k << m.source;
      else k << reinterpret_cast<const void*>(m);
    }, row.make);
    k << '#' << number << fs::path(path).extension().string();
    return k.str();
  };
  struct Target {
    const ProgramPack* pack;
    std::string path;
    size_t product;
  };
  std::vector<Target> targets;
  for (const ProgramPack* pack : chosen)
    for (const Row& row : pack->rows) {
      std::vector<std::string> paths = row_paths(row);
      for (size_t i = 0; i < paths.size(); ++i) {
        int number = static_cast<int>(i) + 1;
        std::string key = key_of(row, number, paths[i]);
        // emplace keeps the first index for a key, so a repeated key points the target at the
        // existing product.
        auto [it, fresh] = index.emplace(key, products.size());
        if (fresh) products.push_back({&row, number, paths[i], {}, {}, {}});
        targets.push_back({pack, paths[i], it->second});
      }
    }

  // Make them in parallel; each product is independent and deterministic.
  std::atomic<size_t> next{0};
  // hardware_concurrency may return 0, hence the floor of 1; the pool never exceeds 4 threads.
  unsigned workers = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
  std::vector<std::thread> pool;
  for (unsigned w = 0; w < workers; ++w)
    pool.emplace_back([&] {
      // The atomic counter hands each index to exactly one thread; products is not resized while
      // the threads run, so the references stay valid.
      for (size_t i; (i = next++) < products.size();) {
        double start = thread_seconds();
        make_product(products[i]);
        products[i].seconds = thread_seconds() - start;
      }
    });
  for (auto& t : pool) t.join();

  if (options.timing)
    for (const Product& p : products) std::printf("%8.3f s cpu  %s\n", p.seconds, p.sample_path.c_str());
  bool ok = true;
  for (const Product& p : products)
    if (!p.error.empty()) {
      std::fprintf(stderr, "artgen: %s: %s\n", p.sample_path.c_str(), p.error.c_str());
      ok = false;
    }
  // Nothing is written when any product failed.
  if (!ok) return false;

  for (const ProgramPack* pack : chosen) {
    fs::path dir = options.out_root / pack->program;
    fs::path manifest_path = dir / ".artpack-manifest";
    std::map<std::string, uint64_t> before = read_manifest(manifest_path), after;
    auto place = [&](const std::string& rel, const Bytes& bytes) {
      fs::path file = dir / rel;
      uint64_t ours = fingerprint(bytes);
      Bytes existing;
      bool present = read_file(file, &existing);
      if (present && !options.force) {
        uint64_t theirs = fingerprint(existing);
        auto rec = before.find(rel);
        // With a manifest record, a file counts as made by hand if it differs from what the pack
        // last wrote; without one, if it differs from the new bytes. With A recorded, B new and C
        // on disk, C is kept; with A on disk, it is overwritten with B.
        bool by_hand = rec == before.end() ? theirs != ours : theirs != rec->second;
        if (by_hand && theirs != ours) {
          if (!options.quiet) std::printf("artgen: keeping %s/%s (replaced by hand)\n", pack->program.c_str(), rel.c_str());
          // The old record is carried over so later runs still see the file as replaced by hand; a
          // kept file with no record stays unlisted.
          if (rec != before.end()) after[rel] = rec->second;
          return;
        }
      }
      // Identical bytes are not rewritten, so the file's modification time stays as it was.
      if (!present || fingerprint(existing) != ours) {
        if (!write_file(file, bytes)) {
          std::fprintf(stderr, "artgen: cannot write %s\n", file.string().c_str());
          ok = false;
          return;
        }
      }
      after[rel] = ours;
    };
    for (const Target& t : targets) {
      if (t.pack != pack) continue;
      const Product& p = products[t.product];
      place(t.path, p.bytes);
      // Each font target also places its licence text beside it: "fonts/x.ttf" gets
      // "fonts/x.LICENSE.txt".
      if (std::holds_alternative<FontFile>(p.row->make)) place(licence_path(t.path), p.licence);
    }
    // The manifest lists only files placed in this run, so paths no longer produced drop out of
    // it, and a file whose write failed loses its entry.
    write_manifest(manifest_path, after);
  }
  return ok;
}

}  // namespace artgen
