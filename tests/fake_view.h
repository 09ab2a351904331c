// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <vector>

#include "game/game_view.h"
#include "runtime/random.h"

// Records every call the game makes, in order, as "Control.Property=value",
// and keeps what a real window would show.
class FakeView final : public game::GameView {
 public:
  std::vector<std::string> calls;
  std::u16string text1;
  std::vector<std::string> rows;
  std::string label1, label2, label3 = "00", label5 = "00";
  bool label4Visible = true;
  bool timerEnabled = false;

  void SetEnabled(game::Button button, bool enabled) override {
    static const char* const names[] = {"Command1", "Command3", "Command5", "Command6", "Command7", "Command2"};
    Record(std::string(names[static_cast<int>(button)]) + ".Enabled=" + (enabled ? "true" : "false"));
  }
  std::u16string_view Text1Text() override {
    Record("Text1.Text?");
    return text1;
  }
  void SetText1Text(std::string_view text) override {
    Record("Text1.Text=" + std::string(text));
    text1 = std::u16string(text.begin(), text.end());  // the game only ever empties it
  }
  void Text1SetFocus() override { Record("Text1.SetFocus"); }
  void List1Clear() override {
    Record("List1.Clear");
    rows.clear();
  }
  void List1AddItem(std::string_view row) override {
    Record("List1.AddItem=" + std::string(row));
    rows.emplace_back(row);
  }
  void SetCaption(game::Label label, std::string_view caption) override {
    static const char* const names[] = {"Label1", "Label2", "Label3", "Label5"};
    Record(std::string(names[static_cast<int>(label)]) + ".Caption=" + std::string(caption));
    std::string* const targets[] = {&label1, &label2, &label3, &label5};
    *targets[static_cast<int>(label)] = caption;
  }
  bool Label4Visible() override { return label4Visible; }
  void SetLabel4Visible(bool visible) override {
    Record(std::string("Label4.Visible=") + (visible ? "true" : "false"));
    label4Visible = visible;
  }
  void SetVisible(game::Picture picture, bool visible) override {
    Record(std::string(picture == game::Picture::Picture3 ? "Picture3" : "Picture1") +
           ".Visible=" + (visible ? "true" : "false"));
  }
  void SetTimer1Enabled(bool enabled) override {
    Record(std::string("Timer1.Enabled=") + (enabled ? "true" : "false"));
    timerEnabled = enabled;
  }

 private:
  void Record(std::string call) { calls.push_back(std::move(call)); }
};

// Always draws the same r. Given a list of calls, such as a FakeView's, it adds
// "Random.Seed" and "Random.Draw" to it, so that they are seen in order among
// the view's calls.
class FixedRandom final : public runtime::RandomSource {
 public:
  explicit FixedRandom(double r, std::vector<std::string>* calls = nullptr) : r(r), calls(calls) {}
  void Seed() override {
    if (calls) calls->push_back("Random.Seed");
  }
  double Draw() override {
    if (calls) calls->push_back("Random.Draw");
    return r;
  }
  double r;
  std::vector<std::string>* calls;
};

// The r that makes the secret `secret` out of `bound`.
inline double DrawFor(double secret, double bound) { return (secret - 0.5) / bound; }
