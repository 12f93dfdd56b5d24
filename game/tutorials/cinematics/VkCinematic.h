#pragma once
// Timed steps of the story's scripted scenes: each waits its start time, then acts for its
// duration, on scaled time. A starter starts a list of them on its first frame.
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"

class VkCinematic : public Component {
 public:
  float StartTime = 1;
  float Duration = 1;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("StartTime", &VkCinematic::StartTime, {0, 3600});
    f.Field("Duration", &VkCinematic::Duration, {0, 3600});
  }

  // Waits StartTime scaled seconds on this step, then runs its action.
  void StartCinematic();

 protected:
  virtual Routine DoCinematic() = 0;

 private:
  Routine Wait();
};

// Switches an object on or off, then ends a frame later.
class VkActivateCinematic : public VkCinematic {
 public:
  Ref<GameObject> ObjectToActivate;
  bool Activate = true;

  template <typename F> static void Describe(F& f) {
    VkCinematic::Describe(f);
    f.Field("ObjectToActivate", &VkActivateCinematic::ObjectToActivate);
    f.Field("Activate", &VkActivateCinematic::Activate);
  }

 protected:
  Routine DoCinematic() override;
};

// Fades an alpha from From to To over Duration; a step of no duration sets To at once.
class VkAlphaCinematic : public VkCinematic {
 public:
  float From = 0;
  float To = 1;

  template <typename F> static void Describe(F& f) {
    VkCinematic::Describe(f);
    f.Field("From", &VkAlphaCinematic::From, {0, 1});
    f.Field("To", &VkAlphaCinematic::To, {0, 1});
  }

  // The alpha at this much of the duration left (clamped to the fade's ends).
  static float AlphaAt(float pFrom, float pTo, float pLeft, float pDuration);

 protected:
  Routine DoCinematic() override;
  // Takes the target on first use (the step's own object when none is set).
  virtual bool Prepare() = 0;
  virtual void SetAlpha(float pAlpha) = 0;
};

// The image and text fades: the graphic's own colour is kept, its alpha faded.
template <typename T> class VkGraphicAlphaCinematic : public VkAlphaCinematic {
 public:
  Color _color = Color::White();
  Ref<T> _graphic;

  void Start() override { Prepare(); }

 protected:
  bool Prepare() override {
    if (!_prepared) {
      if (!_graphic) _graphic = Ref<T>(GetComponent<T>());
      if (T* g = _graphic.Get()) _color = g->Color;
      _prepared = true;
    }
    return static_cast<bool>(_graphic);
  }
  void SetAlpha(float pAlpha) override {
    if (T* g = _graphic.Get()) g->Color = {_color.r, _color.g, _color.b, pAlpha};
  }

 private:
  bool _prepared = false;
};

class VkImageAlphaColorCinematic : public VkGraphicAlphaCinematic<::Image> {
 public:
  template <typename F> static void Describe(F& f) {
    VkAlphaCinematic::Describe(f);
    f.Field("Image", &VkImageAlphaColorCinematic::_graphic);
  }
};

class VkTextAlphaColorCinematic : public VkGraphicAlphaCinematic<Label> {
 public:
  template <typename F> static void Describe(F& f) {
    VkAlphaCinematic::Describe(f);
    f.Field("Text", &VkTextAlphaColorCinematic::_graphic);
  }
};

class VkCanvasGroupAlphaColorCinematic : public VkAlphaCinematic {
 public:
  Ref<::CanvasGroup> CanvasGroup;

  template <typename F> static void Describe(F& f) {
    VkAlphaCinematic::Describe(f);
    f.Field("CanvasGroup", &VkCanvasGroupAlphaColorCinematic::CanvasGroup);
  }
  void Start() override { Prepare(); }

 protected:
  bool Prepare() override;
  void SetAlpha(float pAlpha) override;
};

// Starts every listed step on its first frame; the steps run side by side.
class VkCinematicStarter : public Component {
 public:
  std::vector<Ref<VkCinematic>> Cinematics;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Cinematics", &VkCinematicStarter::Cinematics);
  }
  void Start() override;
};
