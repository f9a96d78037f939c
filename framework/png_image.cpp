// PNG decoding through libpng's reader, with its errors caught by setjmp and its warnings
// silenced. The picture's size is checked against the compressed data before any row is
// allocated, so a small damaged file cannot ask for gigabytes.
#include "png_image.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

#include "file_bytes.h"

namespace {

constexpr size_t SIGNATURE_SIZE = 8;
constexpr size_t CHUNK_OVERHEAD = 12;  // length, type and CRC around each chunk's data
// Deflate cannot expand its input more than about 1032 times; zlib's own figure.
constexpr size_t DEFLATE_MAX_RATIO = 1032;
constexpr png_alloc_size_t CHUNK_MALLOC_MAX = 8u << 20;  // text, ICC profile and other extras

struct MemoryReader {
  const uint8_t* data;
  size_t size;
  size_t pos;
};

void read_from_memory(png_structp png, png_bytep out, png_size_t n) {
  auto* in = static_cast<MemoryReader*>(png_get_io_ptr(png));
  if (in->size - in->pos < n) png_error(png, "file ends early");
  std::memcpy(out, in->data + in->pos, n);
  in->pos += n;
}

void fail_quietly(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void ignore_warning(png_structp, png_const_charp) {}

// Total bytes of compressed image data (IDAT chunks) the file holds, counting a cut-off last
// chunk as far as it goes. Only the chunk framing is read; libpng checks everything else.
size_t compressed_data_bytes(const uint8_t* data, size_t size) {
  size_t total = 0;
  size_t pos = SIGNATURE_SIZE;
  while (size > pos && size - pos >= 8) {
    const size_t length = (size_t{data[pos]} << 24) | (size_t{data[pos + 1]} << 16) |
                          (size_t{data[pos + 2]} << 8) | size_t{data[pos + 3]};
    const size_t available = size - pos - 8;
    if (std::memcmp(data + pos + 4, "IDAT", 4) == 0) total += length < available ? length : available;
    if (length > available || available - length < 4) break;
    pos += CHUNK_OVERHEAD + length;
  }
  return total;
}

// Where the decoder's results go. It lives in the caller's frame, so nothing in the frame that
// calls setjmp needs a destructor or is left undefined by a jump back into it.
struct Decoded {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  std::vector<uint8_t> pixels;
  std::vector<png_bytep> rows;
};

// Sets the transforms that turn any PNG into 8-bit RGBA, de-interlaced.
void request_rgba(png_structp png, png_infop info) {
  const int color_type = png_get_color_type(png, info);
  png_set_expand(png);  // palette to RGB, grey below 8 bits to 8, tRNS to an alpha channel
  png_set_scale_16(png);
  if (color_type == PNG_COLOR_TYPE_GRAY || color_type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  if (!(color_type & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS)) {
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  }
  png_set_interlace_handling(png);
}

// The size test made before allocating: the sides within bounds, and at least the picture's raw
// bits present in compressed form (deflate's best ratio taken into account).
bool size_is_plausible(png_structp png, png_infop info, size_t compressed) {
  const png_uint_32 w = png_get_image_width(png, info);
  const png_uint_32 h = png_get_image_height(png, info);
  if (w == 0 || h == 0 || w > PNG_MAX_SIDE || h > PNG_MAX_SIDE) return false;
  const size_t bits = size_t{w} * h * png_get_channels(png, info) * png_get_bit_depth(png, info);
  const size_t raw_bytes = (bits + 7) / 8;
  return raw_bytes / DEFLATE_MAX_RATIO <= compressed;
}

// Runs libpng over the bytes into `out`; false on any error. Every object here is trivially
// destructible, so libpng's longjmp out of a callback skips no destructor.
bool run_decoder(png_structp png, png_infop info, MemoryReader* in, size_t compressed, Decoded* out) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, in, read_from_memory);
  png_set_user_limits(png, PNG_MAX_SIDE, PNG_MAX_SIDE);
  png_set_chunk_malloc_max(png, CHUNK_MALLOC_MAX);
  png_read_info(png, info);
  if (!size_is_plausible(png, info, compressed)) return false;
  request_rgba(png, info);
  png_read_update_info(png, info);
  out->width = png_get_image_width(png, info);
  out->height = png_get_image_height(png, info);
  const size_t row_bytes = size_t{out->width} * 4;
  if (png_get_rowbytes(png, info) != row_bytes) return false;
  out->pixels.resize(row_bytes * out->height);
  out->rows.resize(out->height);
  for (png_uint_32 y = 0; y < out->height; ++y) out->rows[y] = out->pixels.data() + y * row_bytes;
  png_read_image(png, out->rows.data());
  png_read_end(png, nullptr);
  return true;
}

}  // namespace

PngImage decode_png(const uint8_t* data, size_t size) {
  PngImage image;
  if (data == nullptr || size < SIGNATURE_SIZE || png_sig_cmp(data, 0, SIGNATURE_SIZE) != 0) return image;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, fail_quietly, ignore_warning);
  if (png == nullptr) return image;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return image;
  }
  MemoryReader in{data, size, 0};
  Decoded out;
  const bool ok = run_decoder(png, info, &in, compressed_data_bytes(data, size), &out);
  png_destroy_read_struct(&png, &info, nullptr);
  if (!ok) return image;
  image.width = static_cast<int>(out.width);
  image.height = static_cast<int>(out.height);
  image.pixels = std::move(out.pixels);
  return image;
}

PngImage read_png_file(const char* path) {
  std::vector<uint8_t> bytes;
  if (!read_file_bytes(path, bytes)) return {};
  return decode_png(bytes.data(), bytes.size());
}

bool write_png_rgb(const char* path, int width, int height, const uint8_t* rgb, int row_stride,
                   std::string& error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  if (png_image_write_to_file(&image, path, 0, rgb, row_stride, nullptr)) return true;
  error = image.message;
  return false;
}
