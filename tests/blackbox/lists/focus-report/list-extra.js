// The built-in list also says which of its links has the keyboard focus.
document.addEventListener("focusin", function (e) {
  var a = e.target.closest && e.target.closest("a");
  report("link-focus&link=" + (a ? a.id : "none"));
});
