// One-variable root finders: Brent's bracketing method over a function object, and a false-position
// iteration that keeps its bracket between calls.
#pragma once

// A function of one variable whose zero is sought.
class dFuncBase {
 public:
  virtual double operator()(double x) = 0;

 protected:
  // Function objects live on the stack of the search they serve and are never deleted through this.
  ~dFuncBase() = default;
};

// Binds a designer object, one of its member functions and a target: the zero of this function is
// the argument at which the member function reaches the target.
template <class T>
class dFunc : public dFuncBase {
 public:
  using Member = double (T::*)(double);

  dFunc(T* object, Member function, double target) : object(object), function(function), target(target) {}

  double operator()(double x) override { return (object->*function)(x)-target; }

  T* object;
  Member function;
  double target;
};

// Searches [x1, x2] for a zero of f to within about tol. True with *root written on success; false,
// *root untouched, when f(x1) and f(x2) have the same sign, f gave NaN at an end or during the
// search, or 100 steps did not converge.
// A success writes one "Brent returning ..." line to standard output.
bool FindRootBrent(dFuncBase& f, double* root, double x1, double x2, double tol);

// False position with the caller doing the evaluations: Start gives the first estimate, and each
// Next takes the function value at the last estimate and gives the following one. A NaN function
// value fails the search: from then until the next Start, Failed() is true and every estimate is
// NaN, so no point is ever taken for a zero.
class RootFinder {
 public:
  RootFinder() {}
  virtual ~RootFinder() = default;

  double Start(double x1, double f1, double x2, double f2);
  double Next(double x, double fx);
  bool Failed() const { return failed; }

  double x1;
  double x2;
  double f1;
  double f2;
  int count;
  int started;

 private:
  bool failed = false;

  double Estimate() const;
};
