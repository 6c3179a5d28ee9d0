#pragma once

#include <vector>

#include <QSize>

namespace korvane {

// What the scan of a page's image objects found; made fresh for every page.
struct RasterImages {
    std::vector<QSize> sizes;  // the first two acceptable images of the page's own resources
    int objects = 0;           // entries visited, of any kind, over the page and its forms
    bool unsafe = false;       // never cleared
};

}  // namespace korvane
