// All lengths here are parts of the picture's height. The numbers are a painter's choices, set by eye.
#include "tools/demo/Landscape.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>
#include <random>

namespace {

constexpr double kTurn = 2 * std::numbers::pi;
constexpr double kShore = 0.66;

// Blends each channel by itself: 0 for `part` gives `from` and 1 gives `to`. Alpha is left out, so
// the result is opaque.
QColor Mix(const QColor& from, const QColor& to, double part)
{
    const auto mix = [part](int a, int b) { return qRound(std::lerp(a, b, part)); };
    return {mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue())};
}

QColor Faded(QColor color, double opacity)
{
    color.setAlphaF(static_cast<float>(opacity));
    return color;
}

// A brush that changes with height alone, in the painter's own units. Beyond `top` and `bottom`
// the end colours go on, so a shape may reach past them.
QBrush Vertical(double top, double bottom, const QGradientStops& stops)
{
    QLinearGradient gradient(0, top, 0, bottom);
    gradient.setStops(stops);
    return gradient;
}

// A value from 0 to 1 that wanders as x grows, in straight lines or in curves.
double Noise(double x, unsigned seed, bool sharp = false)
{
    // A fixed pseudo-random value for each whole number, so the same x and seed give the same
    // result whatever was asked before. The way through int matters for knots below 0, which a
    // double cannot turn straight into unsigned.
    const auto at = [seed](double knot) {
        unsigned hash = static_cast<unsigned>(static_cast<int>(knot)) * 0x9E3779B1 + seed * 0x85EBCA77;
        hash = (hash ^ hash >> 15) * 0x2C1B3C6D;
        hash = (hash ^ hash >> 12) * 0x297A2D39;
        return (hash >> 16) / 65535.0;
    };
    const double knot = std::floor(x);
    const double part = x - knot;
    // Sharp noise has a corner at each knot; the cosine flattens the curve there. For x = 2.25 the
    // value at knot 3 weighs 0.25 when sharp, but about 0.15 when curved.
    return std::lerp(at(knot), at(knot + 1), sharp ? part : (1 - std::cos(part * kTurn / 2)) / 2);
}

// Paints one picture and is then done with. It holds references to the scene and the image, so
// both must outlive it. The random engine starts afresh from the seed each time, and the phase
// enters only through m_angle: that is why the frames of an animation differ in movement but not
// in the places of things.
class Painting {
public:
    // The sun's place needs the scene, the random engine and the width, so m_sun must stay
    // declared after them. Scaling by the height on both axes makes y run from 0 to 1 and x from 0
    // to m_width, which is 1.33 for 1600 x 1200 pixels.
    Painting(const Landscape& landscape, QImage& image, double phase)
        : m_scene(landscape), m_light(landscape.light), m_image(image), m_painter(&image), m_random(landscape.seed),
          m_width(static_cast<double>(image.width()) / image.height()), m_angle(phase * kTurn),
          m_sun(m_width * (Has(kBalloons) ? 0.66 : Random(0.25, 0.75)), m_light.sunHeight)
    {
        m_painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        m_painter.setPen(Qt::NoPen);
        m_painter.scale(image.height(), image.height());
    }

    void Paint()
    {
        // From the back to the front; 0 is in every picture.
        constexpr std::pair<unsigned, void (Painting::*)()> kLayers[] = {
            {0, &Painting::Sky},        {kStars, &Painting::Stars},   {kAurora, &Painting::Aurora},
            {0, &Painting::Sun},        {kClouds, &Painting::Clouds}, {0, &Painting::Land},
            {kBirds, &Painting::Birds}, {kWater, &Painting::Water},   {kBalloons, &Painting::Balloons},
            {kBoat, &Painting::Boat},
        };
        // Saving and restoring keeps a layer's pen, brush, blending and transform from the next
        // one. The order also decides what Water mirrors: all layers before it, but neither the
        // balloons nor the boat.
        for (const auto& [feature, paint] : kLayers) {
            if (Has(feature)) {
                m_painter.save();
                (this->*paint)();
                m_painter.restore();
            }
        }
    }

private:
    // True only if all the given bits are set, and so for 0 as well.
    bool Has(unsigned features) const { return (m_scene.features & features) == features; }
    // Each call moves the shared engine on, so one more or one fewer changes everything random
    // painted after it. Give no call two random arguments: C++ leaves open which is worked out
    // first.
    double Random(double low, double high) { return std::uniform_real_distribution(low, high)(m_random); }
    QPointF RandomPoint(double top, double bottom)
    {
        const double x = Random(0, m_width);
        return {x, Random(top, bottom)};
    }

    void Fill(const QPolygonF& shape, const QBrush& brush)
    {
        m_painter.setBrush(brush);
        m_painter.drawPolygon(shape);
    }

    // `width` and `height` reach from the centre to the edge, so the ellipse is twice as wide and
    // high. ObjectMode stretches the round gradient to the ellipse's bounds, and it fades to
    // nothing just at the rim, which leaves no outline.
    void Glow(QPointF centre, double width, double height, const QColor& color, double opacity)
    {
        QRadialGradient glow(0.5, 0.5, 0.5);
        glow.setCoordinateMode(QGradient::ObjectMode);
        glow.setStops({{0, Faded(color, opacity)}, {0.4, Faded(color, opacity * 0.4)}, {1, Faded(color, 0)}});
        m_painter.setBrush(glow);
        m_painter.drawEllipse(centre, width, height);
    }

    void Sky()
    {
        m_painter.fillRect(QRectF(0, 0, m_width, 1),
                           Vertical(0, 0.6, {{0, m_light.zenith}, {0.55, m_light.sky}, {1, m_light.horizon}}));
    }

    void Stars()
    {
        for (int star = 0; star < 500; ++star) {
            const QPointF place = RandomPoint(0, 0.6);
            // The sixth power keeps nearly all stars tiny: a draw of 0.5 gives a radius of about
            // 0.00063, and only a draw near 1 comes close to 0.0028.
            const double radius = 0.0006 + 0.0022 * std::pow(Random(0, 1), 6);
            // Stars fade towards the horizon, from full opacity at the top to 0.1 at 0.6, the
            // lowest place.
            m_painter.setBrush(Faded(Qt::white, 1 - place.y() * 1.5));
            m_painter.drawEllipse(place, radius, radius);
        }
    }

    void Aurora()
    {
        // Screen blending can only lighten, so the many overlapping rays add up to a glow.
        m_painter.setCompositionMode(QPainter::CompositionMode_Screen);
        for (unsigned curtain = 0; curtain < 2; ++curtain) {
            const unsigned seed = m_scene.seed + curtain;
            // Rays stand 1/200 of the height apart at any picture width. They take their shape
            // from Noise alone and leave the random engine untouched.
            for (int ray = 0; ray < m_width * 200; ++ray) {
                const double x = ray / 200.0;
                // Slow noise bends the hem in wide folds, while the faster noise below gives
                // neighbouring rays different lengths. The violet glow sits higher than the green
                // one, which marks the hem.
                const double hem = 0.16 + 0.1 * curtain + 0.16 * Noise(x * 2.5, seed);
                const double length = 0.1 + 0.14 * Noise(x * 30, seed);
                Glow({x, hem - length * 0.6}, 0.02, length, QColor(130, 70, 230), 0.1);
                Glow({x, hem}, 0.02, length * 0.6, QColor(60, 255, 160), 0.1 + 0.2 * Noise(x * 9, seed));
            }
        }
    }

    void Sun()
    {
        const double radius = Has(kStars) ? 0.035 : 0.06;
        Glow(m_sun, radius * 10, radius * 8, m_light.sun, Has(kStars) ? 0.35 : 0.7);
        m_painter.setBrush(Mix(m_light.sun, Qt::white, 0.6));
        m_painter.drawEllipse(m_sun, radius, radius);
    }

    void Clouds()
    {
        const QColor color = Mix(m_light.horizon, Qt::white, 0.6);
        for (int cloud = 0; cloud < 7; ++cloud) {
            const QPointF centre = RandomPoint(0.06, 0.38);
            for (int puff = 0; puff < 14; ++puff) {
                const double along = Random(-0.14, 0.14);
                // Puffs flatten towards the cloud's ends: the last factor is 0.2 in the middle and
                // 0.06 at 0.14 to either side, so it stays above 0.
                const double height = Random(0.1, 0.22) * (0.2 - std::abs(along));
                Glow(centre + QPointF(along, -height / 2), Random(0.05, 0.13), height, color, 0.5);
            }
        }
    }

    // `nearness` runs from 0 for the farthest ridge to 1 for the nearest.
    QPolygonF Crest(double foot, double nearness, unsigned seed) const
    {
        const Terrain& terrain = m_scene.terrain;
        // Nearer ridges are lower, and the root makes most of the drop come early. Without water,
        // a terrain height of 0.5 gives 0.5 at nearness 0, 0.35 at 0.25 and 0.2 at 1.
        const double height = terrain.height * std::lerp(1, Has(kWater) ? 0.15 : 0.4, std::sqrt(nearness));
        QPolygonF crest;
        for (int step = 0; step <= 600; ++step) {
            const double x = m_width * step / 600;
            double rise = 0;
            double total = 0;
            // Sums seven layers of noise, each twice as fine as the last and weaker by the
            // roughness: 0.45 gives weights of 1, 0.45, 0.2 and so on. Dividing by their total
            // brings the sum back to 0 to 1, so the crest stays between `foot` and `height` above
            // it.
            for (int detail = 0; detail < 7; ++detail) {
                const double weight = std::pow(terrain.roughness, detail);
                rise +=
                    weight * Noise((x + nearness) * terrain.frequency * (1 << detail), seed + detail, terrain.sharp);
                total += weight;
            }
            crest.append({x, foot - height * rise / total});
        }
        return crest;
    }

    void Land()
    {
        const int ridges = m_scene.terrain.ridges;
        // From the farthest ridge to the nearest, since each is filled down to the picture's
        // bottom and covers what stands behind it.
        for (int ridge = 0; ridge < ridges; ++ridge) {
            // Needs at least two ridges, as one would divide 0 by 0. Four give 0, 1/3, 2/3 and 1.
            const double nearness = ridge / (ridges - 1.0);
            const double foot = Has(kWater) ? kShore : std::lerp(kShore, 0.98, nearness);
            // Crest uses seven seeds in a row from this one. Steps of 10 for a ridge and 100 for a
            // scene keep these apart for up to ten ridges.
            const QPolygonF crest = Crest(foot, nearness, m_scene.seed * 100 + ridge * 10);
            const QPolygonF slope = crest + QList{QPointF(m_width, 1), QPointF(0, 1)};
            const double top = crest.boundingRect().top();
            const QColor color = Mix(m_light.farLand, m_light.nearLand, nearness);
            // Distance shows as haze: the farthest ridge takes 55% of the horizon's colour at its
            // foot, the nearest none.
            const QColor haze = Mix(color, m_light.horizon, 0.55 * (1 - nearness));
            Fill(slope, Vertical(top, foot + 0.04, {{0.2, color}, {1, haze}}));
            if (Has(kSnow) && ridge == 0)
                Snow(crest, std::lerp(top, foot, 0.42));
            // Only the two nearest ridges bear trees. Without water the height falls with the
            // square of the nearness: of six ridges, the last has trees up to 0.13 and the one
            // before it up to 0.083.
            if (Has(kPines) && ridge >= ridges - 2)
                Pines(crest, color, Has(kWater) ? 0.06 * nearness : 0.13 * nearness * nearness);
        }
    }

    // Follows the crest to the right and comes back along the lower edge of the snow. Where the
    // crest lies below that edge, max() sends the way back along the crest itself, so no snow
    // shows there. With the edge at 0.37, a peak at 0.3 gets a cap 0.07 deep and a saddle at 0.5
    // gets none.
    void Snow(const QPolygonF& crest, double line)
    {
        QPolygonF cap = crest;
        for (auto point = crest.rbegin(); point != crest.rend(); ++point) {
            const double fringe = 0.05 * Noise(point->x() * 28, 1, true) + 0.015 * Noise(point->x() * 90, 2, true);
            cap.append({point->x(), std::max(point->y(), line - fringe)});
        }
        Fill(cap, Vertical(line - 0.15, line, {{0, Qt::white}, {1, Mix(m_light.horizon, m_light.farLand, 0.3)}}));
    }

    void Pines(const QPolygonF& crest, const QColor& color, double tallest)
    {
        for (const QPointF& root : crest) {
            // The chance of a tree at each crest point runs from 0.02 to 0.32. The slow noise
            // changes little between neighbours, so trees gather in woods with gaps between them.
            if (Random(0, 1) > 0.3 * std::pow(Noise(root.x() * 4, m_scene.seed), 2) + 0.02)
                continue;
            const double height = tallest * Random(0.45, 1);
            // Six overlapping triangles, from the top down and ever wider. The lowest has its tip
            // at 0.3 of the height and its base 0.04 below the root, which sets the tree into the
            // slope.
            for (int tier = 0; tier < 6; ++tier) {
                const QPointF tip = root - QPointF(0, height * (1 - tier * 0.14));
                const double spread = height * (0.07 + tier * 0.032);
                Fill(QPolygonF({tip, tip + QPointF(spread, height * 0.34), tip + QPointF(-spread, height * 0.34)}),
                     color);
            }
        }
    }

    void Birds()
    {
        // The flock starts at the sun's mirror image across the middle. The wings stay unfilled
        // because Paint has restored the painter's empty brush.
        const QPointF flock(m_width - m_sun.x(), 0.2);
        m_painter.setPen(QPen(QColor(m_light.nearLand), 0.003, Qt::SolidLine, Qt::RoundCap));
        for (int bird = 0; bird < 7; ++bird) {
            const QPointF body = flock + RandomPoint(-0.3, 0.3) * 0.2;
            const double span = Random(0.01, 0.02);
            for (const double side : {-span, span}) {
                QPainterPath wing(body);
                wing.quadTo(body + QPointF(side * 0.4, -span * 0.7), body + QPointF(side, -span * 0.4));
                m_painter.drawPath(wing);
            }
        }
    }

    // Mirrors what lies above the shore, row by row, each shifted by the ripples.
    void Water()
    {
        // The rows are read from a copy, apart from the image that the painter is drawing on.
        const QImage above = m_image.copy();
        const double pixel = 1.0 / above.height();
        const int shoreRow = qRound(kShore / pixel);
        for (int row = shoreRow; row < above.height(); ++row) {
            const double depth = (row - shoreRow) * pixel;
            // The root widens the ripples towards the viewer, and the factor `depth` strengthens
            // them. A whole phase shifts the sine by one full turn, so an animation closes without
            // a jump.
            const double ripple = 0.03 * depth * std::sin(std::sqrt(depth) * 170 - m_angle) * Noise(depth * 60, 3);
            // The step of 1.5 rows squeezes the reflection to two thirds. At 1200 rows the shore
            // is row 792, which shows row 791; row 892 shows row 641.
            const int mirrored = std::max(0, qRound(shoreRow - 1 - (row - shoreRow) * 1.5));
            // The strip overlaps each side by 0.012. A ripple stays below 0.03 x 0.34, about
            // 0.0102, so no shift bares the picture's edge.
            m_painter.drawImage(QRectF(ripple - 0.012, row * pixel, m_width + 0.024, pixel), above,
                                QRectF(0, mirrored, above.width(), 1));
        }
        m_painter.fillRect(QRectF(0, kShore, m_width, 1),
                           Vertical(kShore, 1, {{0, Faded(m_light.sky, 0.25)}, {1, Faded(m_light.nearLand, 0.55)}}));
        // Glints spread out with depth, from about 0.018 to either side of the sun near the shore
        // to 0.136 at the bottom. Adding `glint` to the angle puts each at another point of its
        // twinkle.
        for (int glint = 0; glint < 70; ++glint) {
            const double depth = Random(0.005, 0.3);
            const double x = m_sun.x() + Random(-0.4, 0.4) * (depth + 0.04);
            Glow({x, kShore + depth}, Random(0.02, 0.07), 0.003, m_light.sun, 0.4 + 0.3 * std::sin(m_angle + glint));
        }
    }

    void Balloons()
    {
        constexpr QRgb kCloths[] = {0x2FA8A0, 0xF2A93B, 0xE8484F};
        for (int index = 0; index < 3; ++index) {
            // The radii are 0.025, 0.043 and 0.097, so the largest is painted last, in front. The
            // drift below grows with the radius too.
            const double radius = 0.025 + 0.018 * index * index;
            const QPointF centre(m_width * std::array{0.14, 0.84, 0.4}[index] +
                                     radius * 0.4 * std::cos(m_angle + index),
                                 Random(0.18, 0.36) + radius * 0.3 * std::sin(m_angle + index));
            m_painter.save();
            // Adds to the layer's transform instead of replacing it, so that Balloon can draw in
            // units of its own radius.
            m_painter.setTransform(QTransform(radius, 0, 0, radius, centre.x(), centre.y()), true);
            Balloon(kCloths[index]);
            m_painter.restore();
        }
    }

    // Around the origin, with a radius of 1.
    void Balloon(const QColor& cloth)
    {
        const QColor wicker(0x4A2C20);
        bool coloured = true;
        // Each narrower panel covers the middle of the one before. With cloth, cream and cloth
        // again, that leaves five stripes.
        for (const double width : {1.0, 0.72, 0.28}) {
            QPainterPath panel({-0.2 * width, 1.35});
            panel.cubicTo(-0.5 * width, 0.9, -width, 0.6, -width, 0);
            // Starts at the left, where the curve before it ended, and runs over the top to the
            // right. Qt counts angles anticlockwise, hence the minus.
            panel.arcTo(-width, -1, 2 * width, 2, 180, -180);
            panel.cubicTo(width, 0.6, 0.5 * width, 0.9, 0.2 * width, 1.35);
            const QColor color = coloured ? cloth : QColor(0xFFF3DC);
            m_painter.fillPath(panel, Vertical(-0.3, 1.4, {{0, color}, {1, color.darker(135)}}));
            coloured = !coloured;
        }
        for (const double rope : {-0.14, 0.11})
            m_painter.fillRect(QRectF(rope, 1.35, 0.03, 0.2), wicker);
        m_painter.fillRect(QRectF(-0.15, 1.55, 0.3, 0.22), wicker);
    }

    void Boat()
    {
        // Stands 0.3 beside the sun, on the side towards the middle of the picture. The origin is
        // now at the waterline, about which the boat rocks by up to 3 degrees.
        m_painter.translate(m_sun.x() + (m_sun.x() > m_width / 2 ? -0.3 : 0.3), 0.82);
        m_painter.rotate(3 * std::sin(m_angle));
        for (const double side : {-0.6, 1.0}) { // its reflection, then the boat
            m_painter.save();
            // A negative `side` turns the drawing upside down and flattens it to 0.6. The hull's
            // bottom is at 0, so boat and reflection meet there.
            m_painter.scale(0.01, 0.01 * side);
            m_painter.setOpacity(side < 0 ? 0.2 : 1);
            Fill(QPolygonF({{-9, -2.5}, {10, -2.5}, {7, 0}, {-7.5, 0}}), QColor(m_light.nearLand).darker());
            Fill(QPolygonF({{0, -24}, {0, -3.5}, {-8.5, -3.5}}), Mix(m_light.sun, Qt::white, 0.8));
            Fill(QPolygonF({{0.8, -21}, {9, -3.5}, {0.8, -3.5}}), QColor(0xE8484F));
            m_painter.restore();
        }
    }

    const Landscape& m_scene;
    const Light& m_light;
    QImage& m_image;
    QPainter m_painter;
    std::mt19937 m_random;
    double m_width;
    double m_angle;
    QPointF m_sun;
};

} // namespace

QImage Paint(const Landscape& landscape, QSize size, double phase)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(landscape.light.horizon);
    // The temporary goes at the end of this statement and its painter with it, so painting has
    // ended before the image is returned.
    Painting(landscape, image, phase).Paint();
    return image;
}
