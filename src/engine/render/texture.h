// Texture: an image handed to the GPU, uploaded on first draw, so textures can be made before any
// GL context exists, and again after a new context replaced the old one. A texture read from a
// file lets go of its pixels once they are uploaded (the driver keeps its own copy) and reads the
// file again when it needs them; one made from an image in memory keeps its pixels.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/render/image.h"

namespace engine {

/// How a texture is sampled.
struct TextureOptions {
  /// Smaller copies for drawing below full size (trilinear filtering).
  bool mipmaps = true;
  /// Linear filtering; false picks the nearest texel.
  bool filter = true;
  /// The pixels are premultiplied by alpha already.
  bool premultiplied = false;
  /// Grey pixels whose alpha is what counts (glyphs: white, alpha the coverage): the driver keeps
  /// two bytes a pixel, luminance and alpha, instead of four. Colour other than grey is lost.
  bool coverage = false;
};

/// The pixels of an image file, decoded (on any thread) and ready to become a texture, with what
/// the texture needs to know of the file's full image once it holds fewer pixels or none.
struct TextureData {
  /// The file read.
  std::string file;
  /// Each side of the file's image is divided by this (1: as it is; 2: half, 4: a quarter, box
  /// filtered).
  int reduction = 1;
  /// The pixels kept (empty when the file could not be read).
  Image pixels;
  /// The file image's size in pixels: the texture's logical size.
  int width = 0;
  int height = 0;
  /// Whether every pixel of the file is fully opaque.
  bool opaque = false;
  /// The rectangle of visible pixels of the file image (empty when none).
  Rect2 used;

  /// Reads and decodes a file at a reduction (1, 2 or 4); `pixels` stays empty when it fails.
  static TextureData read(const std::string& file, int reduction = 1);
  /// Whether the file was read.
  bool ok() const { return !pixels.empty(); }
  /// How many files `read` has decoded so far, on every thread.
  static uint64_t decoded();
};

/// An image on the GPU, shared by every sprite that shows it.
class Texture {
 public:
  /// Makes a texture from an image (an empty image gives a 1 × 1 transparent texture). It keeps
  /// its pixels for as long as it lives.
  static std::shared_ptr<Texture> create(Image image, TextureOptions options = {});
  /// Makes a texture from a decoded file. Its size is the file image's whatever it holds; its
  /// pixels go after the upload and come back from the file when asked for.
  static std::shared_ptr<Texture> create(TextureData data, TextureOptions options = {});
  /// Makes a texture from an image that `remake` can make again (an atlas of files, say): its
  /// pixels go after the upload, as a file's do, and `remake` gives them back when needed.
  static std::shared_ptr<Texture> create(Image image, TextureOptions options, std::function<Image()> remake);
  /// A texture that is a rectangle of another's pixels (of an atlas, which holds the pixels of
  /// several files so that they draw in one call): it draws from `atlas`, whose pixels at
  /// (x, y) are those of `data` (decoded from its file), and measures, reads again and reports
  /// itself as that file's texture would.
  static std::shared_ptr<Texture> region(std::shared_ptr<Texture> atlas, int x, int y, const TextureData& data);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  /// Width in logical pixels (the source image's, even when fewer pixels are held).
  int width() const { return _width; }
  /// Height in logical pixels.
  int height() const { return _height; }
  /// Size in logical pixels.
  Vec2 size() const { return {static_cast<double>(width()), static_cast<double>(height())}; }
  /// Width of the pixels on the GPU (smaller than `width()` at reduced detail).
  int pixel_width() const { return _pixel_width; }
  /// Height of the pixels on the GPU.
  int pixel_height() const { return _pixel_height; }
  /// The pixels as given (straight alpha unless made with `premultiplied`), at `pixel_width()`
  /// × `pixel_height()`: those held, or the file read again (slow for a big file: callers keep
  /// what they derive from them).
  std::shared_ptr<const Image> pixels() const;
  /// The pixels held right now: always for a texture made from an image; for one read from a
  /// file only until its upload (empty afterwards, see `pixels()`).
  const Image& image() const;
  /// Whether the pixels are held now (false once a file's pixels were uploaded and let go).
  bool holds_pixels() const { return _image != nullptr; }
  /// The file that the pixels are read again from ("" for a texture made from an image).
  const std::string& file() const { return _file; }
  /// The sampling options.
  const TextureOptions& options() const { return _options; }
  /// The texture this one is a rectangle of (null for a texture of its own).
  const std::shared_ptr<Texture>& atlas() const { return _atlas; }
  /// Where this texture's pixels lie in the GL texture that `gl_id()` names, in 0..1 of it.
  Rect2 uv_rect() const { return _uv; }

  /// Writes `patch` into the texture's pixels (`pixel_width()` x `pixel_height()`) with its
  /// top-left corner at (x, y), clipped to them: into the pixels it holds (read again first if
  /// they went) and, once uploaded, into the GL texture in place. Only the patch is uploaded,
  /// and the serial changes.
  void update(int x, int y, const Image& patch);
  /// As `update`, for a texture whose `remake` gives the patched pixels from now on (its owner
  /// keeps them): once its pixels went, the patch goes to the GL texture alone, and they are not
  /// made again for it.
  void update_made_again(int x, int y, const Image& patch);

  /// The GL texture name, uploading the pixels first if this context has not seen them (or the
  /// rest of them, when an upload ahead is under way).
  unsigned gl_id();
  /// Uploads textures that were made but not drawn yet, oldest first, a few rows at a time, for
  /// about `seconds` (on the GL thread, between frames). A texture first shown in the middle of
  /// a scene then does not stall the frame that shows it. Returns roughly the bytes sent.
  /// Every call sends one piece at least while any texture waits.
  static size_t upload_ahead(double seconds);
  /// Whether an upload ahead of this texture is under way (begun, not finished).
  bool uploading() const { return _pending != nullptr; }
  /// A number that no other upload in this run has had (0 before the first upload): GL names
  /// come back after a texture is deleted, this does not.
  uint64_t serial() const { return _atlas ? _atlas->serial() : _serial; }
  /// Whether every pixel is fully opaque (worked out from the pixels once).
  bool is_opaque() const;
  /// The smallest rectangle, in logical pixels, that holds every pixel with alpha above zero.
  Rect2 used_rect() const;
  /// The colour in the middle of the row at `y` logical pixels from the top (such as a sky's top
  /// colour); kept when the pixels go, so it never reads the file again.
  Color centre_color(double y) const;

 private:
  struct Upload;
  Texture(std::shared_ptr<Image> image, TextureOptions options);
  void _begin_upload();
  bool _send(size_t bytes);  // sends about this many bytes more; true once all levels are there
  void _finish_upload();
  void _send_patch(int x, int y, Image region);  // into the GL texture uploaded in this context
  // The part of a patch at (x, y) that lies within the pixels, [x0, x1) x [y0, y1); false when none.
  bool _clip_patch(int x, int y, const Image& patch, int& x0, int& y0, int& x1, int& y1) const;
  Image _read_again() const;

  std::shared_ptr<Image> _image;  // null once a file's pixels are let go
  TextureOptions _options;
  std::string _file;   // where the pixels come from again ("" when they never go)
  int _reduction = 1;  // how the file's image is reduced for `_image`
  int _width = 0, _height = 0;
  int _pixel_width = 0, _pixel_height = 0;
  unsigned _id = 0;
  std::unique_ptr<Upload> _pending;  // the upload under way (the texture is not drawable yet)
  uint64_t _generation = 0;
  uint64_t _serial = 0;
  mutable int8_t _opaque = -1;  // -1: not known yet
  mutable int8_t _used_known = 0;
  mutable Rect2 _used;
  Image _centre_column;  // the middle column of the pixels, once they are let go
  std::function<Image()> _remake;  // makes the pixels again (a texture with no file of its own)
  std::shared_ptr<Texture> _atlas;  // the texture drawn from, for a rectangle of another's pixels
  int _atlas_x = 0, _atlas_y = 0;   // where in it
  Rect2 _uv{0, 0, 1, 1};
};

}  // namespace engine
