// Pictures of the view as files: PNG with the pixels of the window's drawing area, SVG as
// vector shapes, and the font and the Qt application that drawing text needs.
#pragma once

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <string>

#include "model/model.h"
#include "view/shown_view.h"
#include "view/svg_canvas.h"
#include "view/view_state.h"

// The font of the picture's numbers and labels, which is the window's font.
QFont PictureFont();

// A text's cell in `font`, as QImageCanvas lays it out.
SvgCanvas::Measure MeasureIn(const QFont& font);

// Fonts need a Qt application: one on the offscreen platform, which needs no display and draws
// the same pixels on every machine, when none is running.
void EnsureGuiApplication();

// The view of `s` drawn from `m` (a copy) into an image of s.width × s.height, or as SVG.
QImage PicturePixels(Model m, const PictureSetup& s);
std::string PictureSvg(Model m, const PictureSetup& s);

// The image as PNG, saved as WriteFileAtomically saves bytes. Throws FileError.
void SavePng(const QImage& image, const std::string& name);
// The bytes that SavePng saves to `name`: the image as PNG. Throws FileError naming it.
QByteArray EncodePng(const QImage& image, const std::string& name);
