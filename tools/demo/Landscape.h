// Paints landscapes. The same description always gives the same picture.
#pragma once

#include <QImage>

struct Light {
    QRgb zenith;
    QRgb sky;
    QRgb horizon;
    QRgb sun;
    QRgb farLand;
    QRgb nearLand;
    double sunHeight; // from 0 at the top of the picture to 1 at its bottom
};

struct Terrain {
    int ridges;
    double height;    // of the farthest ridge, as a part of the picture's
    double frequency; // summits to a picture's height
    double roughness; // how much each finer detail keeps of the last
    bool sharp;
};

enum Feature : unsigned {
    kStars = 1 << 0,
    kAurora = 1 << 1,
    kClouds = 1 << 2,
    kSnow = 1 << 3,
    kPines = 1 << 4,
    kWater = 1 << 5,
    kBoat = 1 << 6,
    kBalloons = 1 << 7,
    kBirds = 1 << 8,
};

struct Landscape {
    Light light;
    Terrain terrain;
    unsigned features;
    unsigned seed;
};

// As `phase` runs from 0 to 1, the ripples, the boat and the balloons go once through their movement.
QImage Paint(const Landscape& landscape, QSize size, double phase = 0);
