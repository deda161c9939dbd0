#pragma once
// TPresenterBookmark: one view bookmark of a 2D presenter (TPresenter2D::AddBookmark): the centre
// of the shown part of the image (image pixels) and the zoom, under a caller-chosen id.  The
// provider keeps the plane of the same bookmark (TProviderBookmark).

struct TPresenterBookmark {
  int id = 0;
  double centre[2] = {0, 0};
  double zoom = 1.0;
};
