/*
 * Encodes pictures in memory as PNG or greyscale JPEG and passes the bytes to the file utilities.
 * The public encoders check the size before a codec starts, then hand rows to one helper per
 * format. A codec error is logged and jumps back into that helper, which returns an empty string.
 * Empty means failure throughout, and the write methods then return false without writing.
 */
#include "engine/draw/ImageWriter.h"

#include <csetjmp>
#include <cstdlib>
#include <cstdio>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

// Keeps an RGBA row within 16384 x 4 = 65536 bytes.
constexpr int kMaxSide = 16384;
constexpr int kJpegQuality = 90;

bool validSize(int w, int h) { return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide; }

// --- PNG (libpng) -----------------------------------------------------------

void appendToString(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// libpng does not allow its error handler to return, so control jumps to the setjmp in
// encodePngRows.
void pngError(png_structp png, png_const_charp message) {
    log("image: PNG not written: %s", message);
    png_longjmp(png, 1);
}

// Replaces libpng's default handler, which would print warnings to stderr.
void pngWarning(png_structp, png_const_charp) {}

// Rows of 8-bit RGBA, `width` x 4 bytes each, top first: row y at first + y x stride
// (stride 0: every row alike).
std::string encodePngRows(int width, int height, const png_byte* first, size_t stride) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        // Covers both failures: destroying a null png does nothing, and a png without an info
        // struct is released.
        png_destroy_write_struct(&png, nullptr);
        return std::string();
    }
    // Must be set before the calls below, since an error in any of them comes back here with a
    // non-zero value. out is declared above it, so the jump passes over no destructor.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return std::string();
    }
    png_set_write_fn(png, &out, appendToString, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) png_write_row(png, first + static_cast<size_t>(y) * stride);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// --- JPEG (libjpeg-turbo) ---------------------------------------------------

struct JpegFailure {
    // Must stay the first member: jpegError receives a pointer to manager and casts it back to the
    // whole struct.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void jpegError(j_common_ptr cinfo) {
    char message[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, message);
    log("image: JPEG not written: %s", message);
    std::longjmp(reinterpret_cast<JpegFailure*>(cinfo->err)->jump, 1);
}

std::string encodeJpegRows(int width, int height, const std::vector<JSAMPLE>& row) {
    jpeg_compress_struct cinfo{};
    JpegFailure failure{};
    cinfo.err = jpeg_std_error(&failure.manager);
    // Set after jpeg_std_error, which fills in every handler and would overwrite this one.
    failure.manager.error_exit = jpegError;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Comes before jpeg_create_compress because that call can fail too; the zeroed cinfo can be
    // destroyed even if creation stopped early.
    if (setjmp(failure.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
        return std::string();
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 1;
    cinfo.in_color_space = JCS_GRAYSCALE;
    // Reads in_color_space, so the colour space is set first; the quality comes after because the
    // defaults reset it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, kJpegQuality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    // The same grey row serves each scanline. The library's type is not const, but it only reads
    // the samples.
    JSAMPROW rows[1] = {const_cast<JSAMPLE*>(row.data())};
    while (cinfo.next_scanline < cinfo.image_height) jpeg_write_scanlines(&cinfo, rows, 1);
    jpeg_finish_compress(&cinfo);
    // Buffer and size are final only after jpeg_finish_compress. The library leaves the buffer to
    // its caller, so it is copied and then freed.
    std::string out(reinterpret_cast<const char*>(buffer), size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return out;
}

}  // namespace

std::string ImageWriter::encodePng(int width, int height, const Color4B& fill) {
    if (!validSize(width, height)) return std::string();
    // One row is enough, since stride 0 repeats it: a 1000 x 1000 fill needs 4000 bytes of pixels,
    // not 4000000.
    std::vector<png_byte> row(static_cast<size_t>(width) * 4);
    for (size_t i = 0; i < row.size(); i += 4) {
        row[i] = fill.r;
        row[i + 1] = fill.g;
        row[i + 2] = fill.b;
        row[i + 3] = fill.a;
    }
    return encodePngRows(width, height, row.data(), 0);
}

std::string ImageWriter::encodePng(int width, int height, const uint8_t* rgba) {
    // Only null can be detected here; the caller must supply width x height x 4 bytes, 16 for a 2
    // x 2 picture.
    if (!validSize(width, height) || !rgba) return std::string();
    return encodePngRows(width, height, rgba, static_cast<size_t>(width) * 4);
}

std::string ImageWriter::encodeJpeg(int width, int height, uint8_t grey) {
    if (!validSize(width, height)) return std::string();
    return encodeJpegRows(width, height, std::vector<JSAMPLE>(static_cast<size_t>(width), grey));
}

bool ImageWriter::writePng(const std::string& path, int width, int height, const Color4B& fill) {
    const std::string data = encodePng(width, height, fill);
    return !data.empty() && FileUtils::getInstance()->writeStringToFile(data, path);
}

bool ImageWriter::writePng(const std::string& path, int width, int height, const uint8_t* rgba) {
    const std::string data = encodePng(width, height, rgba);
    return !data.empty() && FileUtils::getInstance()->writeStringToFile(data, path);
}

bool ImageWriter::writeJpeg(const std::string& path, int width, int height, uint8_t grey) {
    const std::string data = encodeJpeg(width, height, grey);
    return !data.empty() && FileUtils::getInstance()->writeStringToFile(data, path);
}

}  // namespace engine
