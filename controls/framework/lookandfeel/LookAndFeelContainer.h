#pragma once
// What a control that carries a look-and-feel offers: the look-and-feel it draws with (the base
// control answers its effective one).
class TuiLookAndFeel;

class IuiLookAndFeelContainer {
 public:
  virtual ~IuiLookAndFeelContainer() = default;
  virtual TuiLookAndFeel* GetLookAndFeel() = 0;
};
