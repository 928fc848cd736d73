// The phone's on-screen keyboard (emcc --pre-js). The game's text fields are drawn in the
// canvas and have no element of their own, so while one has focus a hidden <input> holds the
// keyboard. A phone raises its keyboard only for a focus made inside a touch, so the front
// focuses it from the touch that pressed the field. What the keyboard does to the input's
// value (letters, words put in by prediction or correction, deletions) goes to the game as
// typed text and Backspace keys; Enter is Return. It is blurred when the field lets go.
Module.pellionKeyboard = (function () {
  var input = null, value = "";

  // By characters, not UTF-16 units: the game's Backspace removes one character.
  function chars(s) { return Array.from(s); }

  function send(next) {
    var a = chars(value), b = chars(next), same = 0;
    while (same < a.length && same < b.length && a[same] === b[same]) ++same;
    for (var i = same; i < a.length; ++i) Module.ccall("pellion_web_key", null, ["string"], ["Backspace"]);
    if (same < b.length) Module.ccall("pellion_web_text", null, ["string"], [b.slice(same).join("")]);
    value = next;
  }

  function make() {
    input = document.createElement("input");
    input.type = "text";
    input.id = "pellion-keyboard";
    input.setAttribute("aria-label", "Text for the game");
    input.setAttribute("autocomplete", "off");
    input.setAttribute("autocorrect", "off");
    input.setAttribute("autocapitalize", "off");
    input.setAttribute("spellcheck", "false");
    input.setAttribute("enterkeyhint", "done");
    // Fixed at the top left, invisible, and 16px so that no phone zooms in on it.
    input.style.cssText = "position:fixed;left:0;top:0;width:1px;height:1px;margin:0;padding:0;" +
      "border:0;outline:none;opacity:0;font-size:16px;color:transparent;background:transparent;" +
      "caret-color:transparent;pointer-events:none;";
    input.addEventListener("input", function () { send(input.value); });
    input.addEventListener("keydown", function (e) {
      // The keys are the input's: the page's own key handling would type them a second time.
      e.stopPropagation();
      if (e.isComposing) return;
      if (e.key === "Enter") {
        e.preventDefault();
        Module.ccall("pellion_web_key", null, ["string"], ["Return"]);
      } else if (e.key === "Escape") {
        e.preventDefault();
        Module.ccall("pellion_web_key", null, ["string"], ["Escape"]);
      } else if (/^(Arrow|Home$|End$|Page|Tab$)/.test(e.key)) {
        // The caret stays at the end, where the game's is.
        e.preventDefault();
      }
    });
    input.addEventListener("keyup", function (e) { e.stopPropagation(); });
    // A phone may still scroll a fixed input into view.
    input.addEventListener("focus", function () { window.scrollTo(0, 0); });
    document.body.appendChild(input);
  }

  function focused() { return input && document.activeElement === input; }

  function focusNow() {
    if (!input) make();
    // Already focused with the keyboard put away (a phone's back button): focusing again
    // inside this touch brings it back.
    if (focused()) input.blur();
    input.focus({ preventScroll: true });
  }

  return {
    // From inside the touch that pressed a text field.
    touched: focusNow,
    // The field took the keyboard: the input starts from its text.
    start: function (text, digitsOnly) {
      if (!input) make();
      input.inputMode = digitsOnly ? "numeric" : "text";
      input.value = value = text;
      if (!focused()) input.focus({ preventScroll: true });
      input.setSelectionRange(input.value.length, input.value.length);
    },
    stop: function () {
      value = "";
      if (!input) return;
      input.value = "";
      if (focused()) input.blur();
    },
    focused: function () { return !!focused(); }
  };
})();
