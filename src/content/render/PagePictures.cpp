/*
 * Paints a notebook page in two stages. First the lettering and one of three drawings are laid as
 * pencil coverage, 0 to 1, on a canvas the size of the page; then each pixel's paper colour is
 * worked out from noise and the pencil is mixed over it. One generator, seeded from the page's
 * index and the length of its line, is passed by reference through every drawing step. Each number
 * drawn shifts all that follow, so adding, removing or reordering a draw changes the rest of the
 * page.
 */
#include "content/render/PagePictures.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/render/Textures.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Font.hpp"

namespace content {

namespace {

constexpr float kTwoPi = 2.0f * engine::kPi;

// Small deterministic generator: the same page always gets the same wobble.
struct Wobble {
    std::uint32_t s;
    // Steps the state, letting the unsigned multiplication wrap, and returns its upper 24 bits
    // scaled to 0..1, both ends included. The low eight bits are dropped because in a generator of
    // this kind they repeat after very few steps.
    float next() {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>((s >> 8) & 0xffffff) / static_cast<float>(0xffffff);
    }
    float range(float a, float b) { return a + (b - a) * next(); }
};

// Pencil coverage by rows from the top, y down; `ink` must hold w * h values, since dab checks a
// point only against w and h.
struct Canvas {
    int w, h;
    std::vector<float> ink;  // 0..1 coverage of pencil

    void dab(float x, float y, float a) {
        int ix = static_cast<int>(x), iy = static_cast<int>(y);
        if (ix < 0 || iy < 0 || ix >= w || iy >= h) return;
        float& v = ink[static_cast<std::size_t>(iy * w + ix)];
        // Keeps the darker value instead of adding, so crossing strokes and overlapping pieces of
        // one line leave no dark knots.
        v = std::max(v, a);
    }
    // A pencil stroke of half-width r from a to b, soft at the edge.
    void stroke(engine::Vec2 a, engine::Vec2 b, float r) {
        int x0 = static_cast<int>(std::floor(std::min(a.x, b.x) - r - 1)), x1 = static_cast<int>(std::ceil(std::max(a.x, b.x) + r + 1));
        int y0 = static_cast<int>(std::floor(std::min(a.y, b.y) - r - 1)), y1 = static_cast<int>(std::ceil(std::max(a.y, b.y) + r + 1));
        engine::Vec2 d = b - a;
        // A stroke whose ends coincide would divide by zero below; with this floor it becomes a
        // round dot.
        float len2 = std::max(glm::dot(d, d), 1e-4f);
        for (int y = std::max(0, y0); y <= std::min(h - 1, y1); ++y)
            for (int x = std::max(0, x0); x <= std::min(w - 1, x1); ++x) {
                engine::Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                // The nearest point of the segment, held between its ends, which rounds the tips
                // of the stroke.
                float t = std::clamp(glm::dot(p - a, d) / len2, 0.0f, 1.0f);
                float dist = glm::length(p - (a + d * t));
                // Full ink up to half a pixel inside the half-width, none from half a pixel
                // outside: with r = 2.4, coverage is 1 up to a distance of 1.9 and 0 from 2.9. The
                // box above reaches r + 1, so the soft rim is not cut off.
                dab(static_cast<float>(x), static_cast<float>(y), std::clamp(r + 0.5f - dist, 0.0f, 1.0f));
            }
    }
    // A shaky line: short straight pieces with a small sideways tremble, as a hand draws.
    void scrawl(engine::Vec2 a, engine::Vec2 b, float r, Wobble& rng) {
        // About one piece for every ten pixels, at least two so that even a short line has a bend:
        // a 54 pixel tally mark gets five.
        int pieces = std::max(2, static_cast<int>(glm::length(b - a) / 10.0f));
        // The tiny offset keeps normalize from dividing by zero when a and b are the same point.
        engine::Vec2 side = glm::normalize(engine::Vec2(-(b - a).y, (b - a).x) + engine::Vec2(1e-6f));
        engine::Vec2 prev = a;
        for (int i = 1; i <= pieces; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(pieces);
            // The last point takes no tremble and draws no number, so the line ends exactly at b
            // and joins meet.
            engine::Vec2 p = a + (b - a) * t + side * (i == pieces ? 0.0f : rng.range(-1.4f, 1.4f));
            stroke(prev, p, r);
            prev = p;
        }
    }
};

// Groups of five stand three to a row, 90 pixels apart, with rows 70 apart. A count of 6 gives one
// full group and a single mark; a count of 15 fills the first row. Zero draws nothing.
void drawTally(Canvas& c, Wobble& rng, engine::Vec2 origin, int count) {
    for (int g = 0; g * 5 < count; ++g) {
        engine::Vec2 o = origin + engine::Vec2(static_cast<float>(g % 3) * 90.0f, static_cast<float>(g / 3) * 70.0f);
        int inGroup = std::min(5, count - g * 5);
        for (int i = 0; i < std::min(4, inGroup); ++i) {
            float x = o.x + static_cast<float>(i) * 15.0f;
            c.scrawl({x + rng.range(-2, 2), o.y}, {x + rng.range(-3, 3), o.y + 54}, 2.4f, rng);
        }
        // The fifth mark is the slash, from low on the left to high on the right across the four
        // uprights, which span 45 pixels.
        if (inGroup == 5) c.scrawl({o.x - 8, o.y + 44}, {o.x + 56, o.y + 8}, 2.4f, rng);
    }
}

// `base` is the ground between the feet, and smaller y is higher. Everything is offset from it:
// the head's centre is 150 pixels up, the hip 62, and the hands about 40, below the hip, which
// makes the arms look too long.
void drawFigure(Canvas& c, Wobble& rng, engine::Vec2 base) {
    // Trunks on either side, then a tall thin figure with long arms and no face between them.
    for (float x : {-92.0f, -62.0f, 66.0f, 100.0f}) {
        float top = base.y - rng.range(150, 175);
        c.scrawl({base.x + x, base.y + 6}, {base.x + x + rng.range(-4, 4), top}, 3.0f, rng);
        c.scrawl({base.x + x + 9, base.y + 4}, {base.x + x + 9 + rng.range(-4, 4), top + 10}, 2.0f, rng);
    }
    engine::Vec2 head = base + engine::Vec2(0, -150);
    for (int k = 0; k < 14; ++k) {
        float a0 = static_cast<float>(k) / 14.0f * kTwoPi, a1 = static_cast<float>(k + 1) / 14.0f * kTwoPi;
        c.stroke(head + 12.0f * engine::Vec2(std::cos(a0), std::sin(a0) * 1.25f),
                 head + 12.0f * engine::Vec2(std::cos(a1), std::sin(a1) * 1.25f), 2.2f);
    }
    // The head is an ellipse 12 pixels by 15 in radius (12 * 1.25), so 15 below its centre is the
    // chin and the neck touches it.
    engine::Vec2 neck = head + engine::Vec2(0, 15), hip = base + engine::Vec2(0, -62);
    c.scrawl(neck, hip, 3.4f, rng);
    c.scrawl(neck + engine::Vec2(0, 8), base + engine::Vec2(-26, -40), 2.2f, rng);
    c.scrawl(neck + engine::Vec2(0, 8), base + engine::Vec2(26, -38), 2.2f, rng);
    c.scrawl(hip, base + engine::Vec2(-12, 0), 2.6f, rng);
    c.scrawl(hip, base + engine::Vec2(12, 0), 2.6f, rng);
    for (int i = 0; i < 9; ++i) {  // ground scribble
        float x = base.x - 110 + static_cast<float>(i) * 25;
        c.scrawl({x, base.y + 8}, {x + 20, base.y + 10 + rng.range(-3, 3)}, 1.6f, rng);
    }
}

void drawEye(Canvas& c, Wobble& rng, engine::Vec2 centre) {
    // Half the eye's width and the height of the upper lid; the lower lid bulges 0.8 as far, about
    // 35 pixels. The sine is zero at both corners, where the lids come together.
    const float w = 96, h = 44;
    engine::Vec2 prevTop = centre + engine::Vec2(-w, 0), prevBottom = prevTop;
    for (int i = 1; i <= 24; ++i) {
        float t = static_cast<float>(i) / 24.0f, x = -w + 2 * w * t, bulge = h * std::sin(t * engine::kPi);
        engine::Vec2 top = centre + engine::Vec2(x, -bulge + rng.range(-1, 1));
        engine::Vec2 bottom = centre + engine::Vec2(x, bulge * 0.8f + rng.range(-1, 1));
        c.stroke(prevTop, top, 2.8f);
        c.stroke(prevBottom, bottom, 2.8f);
        prevTop = top;
        prevBottom = bottom;
    }
    // A dark iris, scribbled in, and lashes raying out.
    for (int ring = 0; ring < 26; ++ring) {
        float r = 6.0f + static_cast<float>(ring);
        for (int k = 0; k < 40; ++k) {
            float a0 = static_cast<float>(k) / 40.0f * kTwoPi;
            float a1 = static_cast<float>(k + 1) / 40.0f * kTwoPi;
            // Rings from 11 on lose about a third of their pieces and look scribbled. The ring is
            // tested first, so the inner rings draw no numbers; their wider strokes, one pixel
            // apart, merge into a solid dark pupil.
            if (ring > 10 && rng.next() < 0.35f) continue;
            c.stroke(centre + r * engine::Vec2(std::cos(a0), std::sin(a0)),
                     centre + r * engine::Vec2(std::cos(a1), std::sin(a1)), ring < 8 ? 1.6f : 0.9f);
        }
    }
    for (int i = 0; i < 9; ++i) {
        // Lashes start at the middle of nine equal spans, so none grows from a corner. They lean
        // with their distance from the centre: the middle one goes up with no lean, the outermost
        // about 21 pixels outward.
        float t = (static_cast<float>(i) + 0.5f) / 9.0f, x = -w + 2 * w * t;
        engine::Vec2 from = centre + engine::Vec2(x, -h * std::sin(t * engine::kPi));
        c.scrawl(from, from + engine::Vec2(x * 0.25f, -22 - rng.range(0, 10)), 1.8f, rng);
    }
}

// Word-wraps `text` to `width` pixels at `size`.
std::vector<std::string> wrap(std::string_view text, const engine::Font& font, float size, float width) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t end = text.find(' ', i);
        if (end == std::string_view::npos) end = text.size();
        std::string word(text.substr(i, end - i));
        std::string tried = line.empty() ? word : line + " " + word;
        if (!line.empty() && font.measure(tried, size) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = tried;
        }
        i = end + 1;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// Letters set one by one with their own tilt, size and baseline, so the line looks written by hand.
void writeLine(Canvas& c, Wobble& rng, const engine::Font& font, std::string_view text, float top) {
    const float size = 40;
    const float margin = 26;
    auto lines = wrap(text, font, size, static_cast<float>(c.w) - 2 * margin);
    float y = top + font.ascent(size);
    for (const auto& line : lines) {
        // Centred by the undisturbed width, then nudged; the jitter in the letters' spacing is not
        // measured.
        float x = (static_cast<float>(c.w) - font.measure(line, size)) * 0.5f + rng.range(-6, 6);
        float slope = rng.range(-0.05f, 0.05f);
        std::u32string cps = engine::decodeUtf8(line);
        int prev = 0;
        for (char32_t cp : cps) {
            int g = font.glyphIndex(cp);
            float glyphSize = size * rng.range(0.9f, 1.08f);
            // Zero stands for no previous glyph, so the first letter of a line is not kerned.
            if (prev) x += font.kerning(prev, g, size);
            auto img = font.rasterize(g, glyphSize);
            float shear = rng.range(-0.12f, 0.22f);  // mostly leaning forward
            float baseline = y + slope * x + rng.range(-2.5f, 2.5f);
            for (int gy = 0; gy < img.height; ++gy)
                for (int gx = 0; gx < img.width; ++gx) {
                    float a = static_cast<float>(img.pixels[static_cast<std::size_t>(gy * img.width + gx)]) / 255.0f;
                    if (a <= 0.02f) continue;
                    float py = baseline + static_cast<float>(img.yOffset + gy);
                    // Offsets above the baseline are negative, so a positive shear pushes the top
                    // of a letter right: 30 pixels up with a shear of 0.2 moves by 6.
                    float px = x + static_cast<float>(img.xOffset + gx) - shear * static_cast<float>(img.yOffset + gy);
                    c.dab(px, py, a);
                }
            x += font.advance(g, size) * rng.range(0.96f, 1.04f);
            prev = g;
        }
        y += size * 1.18f;
    }
}

}  // namespace

PageDrawing pageDrawing(int index) {
    static constexpr PageDrawing kOrder[] = {PageDrawing::TallyMarks, PageDrawing::FigureBetweenTrees,
                                             PageDrawing::Eye};
    // The remainder of a negative number is negative in C++; adding 3 and taking it again keeps
    // the subscript in 0..2. Index 4 gives 1, the figure, and -1 gives 2, the eye.
    return kOrder[static_cast<std::size_t>(((index % 3) + 3) % 3)];
}

engine::BitmapPtr makePagePicture(int index, std::string_view line, const engine::Font* font) {
    Wobble rng{0x9e3779b9u ^ static_cast<std::uint32_t>(index * 7919 + static_cast<int>(line.size()) * 31)};
    Canvas c{kPageWidth, kPageHeight, std::vector<float>(static_cast<std::size_t>(kPageWidth * kPageHeight), 0.0f)};
    // The lettering draws its numbers first, so a page without a font also gets a differently
    // trembling drawing, not just the same one without words.
    if (font && font->loaded()) writeLine(c, rng, *font, line, 28);
    switch (pageDrawing(index)) {
        case PageDrawing::TallyMarks: drawTally(c, rng, {58, 210}, 6 + index * 3); break;
        case PageDrawing::FigureBetweenTrees: drawFigure(c, rng, {160, 370}); break;
        case PageDrawing::Eye: drawEye(c, rng, {160, 290}); break;
    }

    auto bmp = std::make_shared<engine::Bitmap>(kPageWidth, kPageHeight);
    // The blotches and the tear add 100 and 200 to this seed, so the three noises stay apart from
    // each other for the page indices 0 to 5.
    const auto seed = static_cast<std::uint32_t>(40 + index);
    for (int y = 0; y < kPageHeight; ++y)
        for (int x = 0; x < kPageWidth; ++x) {
            float u = static_cast<float>(x), v = static_cast<float>(y);
            // Paper: warm off-white, fibres and blotches of damp, darker towards the torn edges.
            float grain = tileNoise(u, v, 512, 96, seed, 3);
            float blot = tileNoise(u, v, 512, 8, seed + 100, 3);
            float edge = std::min({u, v, static_cast<float>(kPageWidth) - u, static_cast<float>(kPageHeight) - v});
            float tear = 6.0f + 10.0f * tileNoise(u + v, u - v, 512, 40, seed + 200, 2);
            // Blotches darken only above 0.55: a value of 0.75 takes off 0.064. The rim takes off
            // the full 0.2 up to the tear distance and fades out over the next 24 pixels.
            float shade = 0.86f + 0.1f * grain - 0.16f * std::max(0.0f, blot - 0.55f) * 2.0f -
                          0.2f * std::clamp(1.0f - (edge - tear) / 24.0f, 0.0f, 1.0f);
            engine::Vec3 paper = engine::Vec3(0.93f, 0.89f, 0.78f) * shade;
            // Faint ruled lines of a notebook.
            if (static_cast<int>(v) % 34 == 20) paper *= 0.93f;
            float a = c.ink[static_cast<std::size_t>(y * kPageWidth + x)];
            // Graphite: not quite black, lighter where the paper's grain breaks the stroke.
            a *= 0.8f + 0.2f * grain;
            // The pencil is mixed over the ruled paper, so a full stroke hides the ruling beneath
            // it.
            engine::Vec3 col = paper * (1.0f - a) + engine::Vec3(0.1f, 0.09f, 0.1f) * a;
            std::uint8_t* p = bmp->pixel(x, y);
            p[0] = static_cast<std::uint8_t>(std::clamp(col.r, 0.0f, 1.0f) * 255.0f);
            p[1] = static_cast<std::uint8_t>(std::clamp(col.g, 0.0f, 1.0f) * 255.0f);
            p[2] = static_cast<std::uint8_t>(std::clamp(col.b, 0.0f, 1.0f) * 255.0f);
            // Outside the torn edge the page is gone (an alpha cutoff drops it).
            p[3] = edge < tear * 0.5f ? 0 : 255;
        }
    bmp->deviceOnly = true;
    return bmp;
}

}  // namespace content
