// mappora-crop IN.png OUT.png OUT.json
// Writes the part of IN inside the box of its pixels with any opacity to OUT, and the box's
// place in the frame to OUT.json: {"x":..,"y":..,"frameWidth":..,"frameHeight":..} (pixels,
// y from the top). A picture with nothing visible becomes one transparent pixel at 0,0.
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: mappora-crop IN.png OUT.png OUT.json\n";
        return 2;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, argv[1])) {
        std::cerr << "mappora-crop: " << argv[1] << ": " << image.message << "\n";
        return 1;
    }
    image.format = PNG_FORMAT_RGBA;
    const int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        std::cerr << "mappora-crop: " << argv[1] << ": " << image.message << "\n";
        return 1;
    }
    int minX = w, minY = h, maxX = -1, maxY = -1;
    for (int y = 0; y < h; ++y) {
        const png_byte* row = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4;
        for (int x = 0; x < w; ++x) {
            if (row[x * 4 + 3] == 0) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    if (maxX < 0) minX = minY = maxX = maxY = 0;
    const int cw = maxX - minX + 1, ch = maxY - minY + 1;
    std::vector<png_byte> out(static_cast<std::size_t>(cw) * static_cast<std::size_t>(ch) * 4, 0);
    // With nothing visible, the one pixel copied is a transparent one.
    if (w > 0 && h > 0)
        for (int y = 0; y < ch; ++y)
            std::memcpy(out.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(cw) * 4,
                        pixels.data() + (static_cast<std::size_t>(y + minY) * static_cast<std::size_t>(w) +
                                         static_cast<std::size_t>(minX)) *
                                            4,
                        static_cast<std::size_t>(cw) * 4);
    png_image crop;
    std::memset(&crop, 0, sizeof crop);
    crop.version = PNG_IMAGE_VERSION;
    crop.width = static_cast<png_uint_32>(cw);
    crop.height = static_cast<png_uint_32>(ch);
    crop.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&crop, argv[2], 0, out.data(), 0, nullptr)) {
        std::cerr << "mappora-crop: " << argv[2] << ": " << crop.message << "\n";
        return 1;
    }
    std::ofstream json(argv[3]);
    json << "{\"x\": " << minX << ", \"y\": " << minY << ", \"frameWidth\": " << w
         << ", \"frameHeight\": " << h << "}\n";
    if (!json) {
        std::cerr << "mappora-crop: cannot write " << argv[3] << "\n";
        return 1;
    }
    return 0;
}
