// The page side of the web backend: draws the screen on the canvas, scales it to fit the window,
// turns pointer, touch and keyboard input into the program's input, and wakes the waiting program.
mergeInto(LibraryManager.library, {
  $KelvaroPage: {
    // Input kinds, numbered as the backend's table.
    STYLUS_DOWN: 0, STYLUS_UP: 1, STYLUS_MOVE: 2, KEY_DOWN: 3, KEY_UP: 4, CHARACTER: 5, ALTERNATE_DOWN: 6,
    HOST_HIDDEN: 7, HOST_SHOWN: 8,
    // The named keys' values and their virtual keys; letters and digits are their upper-case
    // ASCII codes. Pairs, not an object's properties: the minifier would shorten those names.
    NAMED_KEYS: [
      ['Backspace', 0x08], ['Tab', 0x09], ['Enter', 0x0D], ['Shift', 0x10], ['Control', 0x11], ['Alt', 0x12],
      ['Escape', 0x1B], [' ', 0x20], ['End', 0x23], ['Home', 0x24], ['ArrowLeft', 0x25],
      ['ArrowUp', 0x26], ['ArrowRight', 0x27], ['ArrowDown', 0x28], ['Delete', 0x2E], ['F10', 0x79],
    ],
    canvas: null,
    context: null,
    // The screen as presented, one pixel per screen pixel, and how many canvas pixels wide each
    // of them is drawn.
    screen: null,
    screenContext: null,
    blocks: 1,
    width: 0,
    height: 0,
    queue: [],
    wake: null,
    stylusPointer: null,
    // Virtual keys the program uses with Control held; the browser keeps its other shortcuts.
    claimedControlKeys: [],

    push: function(kind, x, y, key, character) {
      KelvaroPage.queue.push([kind, x, y, key, character]);
      if (KelvaroPage.wake) KelvaroPage.wake();
    },

    // The screen point under a page position, clamped to the screen.
    screenPoint: function(event) {
      var rect = KelvaroPage.canvas.getBoundingClientRect();
      var clamp = function(v, limit) { return Math.min(limit - 1, Math.max(0, Math.floor(v))); };
      return [clamp((event.clientX - rect.left) * KelvaroPage.width / rect.width, KelvaroPage.width),
              clamp((event.clientY - rect.top) * KelvaroPage.height / rect.height, KelvaroPage.height)];
    },

    // The canvas placed in the page's box for the screen (kelvaroPlaceScreen, in the page, which
    // placed it before the first paint). Between whole scales, blocks of one or two device pixels
    // would make one-pixel lines unevenly thin and thick; the canvas then holds the screen at
    // the next whole scale up and the browser smooths it down, so every line comes out the same
    // width.
    fit: function() {
      var page = KelvaroPage;
      var box = kelvaroPlaceScreen(page.canvas, page.width, page.height);
      var blocks = box.scale > 1 && box.scale !== box.whole ? Math.ceil(box.scale) : 1;
      if (page.canvas.width !== page.width * blocks) {
        page.canvas.width = page.width * blocks;  // clears the canvas and its drawing state
        page.canvas.height = page.height * blocks;
        page.context.imageSmoothingEnabled = false;
        page.blocks = blocks;
        page.showScreen();
      }
    },

    // The last screen presented, each pixel a block of `blocks` canvas pixels a side.
    showScreen: function() {
      var page = KelvaroPage;
      page.context.drawImage(page.screen, 0, 0, page.canvas.width, page.canvas.height);
    },

    virtualKey: function(event) {
      if (/^[a-zA-Z0-9]$/.test(event.key)) return event.key.toUpperCase().charCodeAt(0);
      var named = KelvaroPage.NAMED_KEYS.find(function(pair) { return pair[0] === event.key; });
      if (named) return named[1];
      // A letter or digit key of another alphabet or of a shifted row: its place on the keyboard.
      var code = event.code || '';
      if (/^Key[A-Z]$/.test(code)) return code.charCodeAt(3);
      if (/^Digit[0-9]$/.test(code)) return code.charCodeAt(5);
      return 0;
    },

    // The character a key press types: printable text without Ctrl, Alt or Meta held (AltGr,
    // which some layouts need for their characters, reports Ctrl and Alt together).
    typedCharacter: function(event) {
      var altGraph = event.getModifierState && event.getModifierState('AltGraph');
      if (((event.ctrlKey || event.altKey) && !altGraph) || event.metaKey || event.isComposing) return 0;
      if (event.key.length !== 1) return 0;
      return event.key.charCodeAt(0);
    },

    attachInput: function() {
      var page = KelvaroPage, canvas = page.canvas;
      page.listen(canvas, 'pointerdown', function(event) {
        if (event.isPrimary && event.button === 2 && page.stylusPointer === null) {
          event.preventDefault();
          canvas.focus();
          var q = page.screenPoint(event);
          page.push(page.ALTERNATE_DOWN, q[0], q[1], 0, 0);
          return;
        }
        if (!event.isPrimary || event.button !== 0 || page.stylusPointer !== null) return;
        event.preventDefault();
        canvas.focus();
        canvas.setPointerCapture(event.pointerId);
        page.stylusPointer = event.pointerId;
        var p = page.screenPoint(event);
        page.push(page.STYLUS_DOWN, p[0], p[1], 0, 0);
      });
      page.listen(canvas, 'pointermove', function(event) {
        if (event.pointerId !== page.stylusPointer) return;
        var p = page.screenPoint(event);
        page.push(page.STYLUS_MOVE, p[0], p[1], 0, 0);
      });
      var lift = function(event) {
        if (event.pointerId !== page.stylusPointer) return;
        page.stylusPointer = null;
        var p = page.screenPoint(event);
        page.push(page.STYLUS_UP, p[0], p[1], 0, 0);
      };
      page.listen(canvas, 'pointerup', lift);
      page.listen(canvas, 'pointercancel', lift);
      page.listen(canvas, 'contextmenu', function(event) { event.preventDefault(); });
      // The program gets every key; the browser keeps its own shortcuts (Ctrl, Alt or Meta held)
      // but for the Ctrl keys the program claims.
      var keepFromBrowser = function(event, key) {
        var claimed = event.ctrlKey && !event.altKey && !event.metaKey && page.claimedControlKeys.indexOf(key) >= 0;
        // Alt alone opens the program's menu, not the browser's.
        var altAlone = event.key === 'Alt' && !event.ctrlKey && !event.metaKey;
        if (claimed || altAlone || (!event.ctrlKey && !event.altKey && !event.metaKey)) event.preventDefault();
      };
      page.listen(document, 'keydown', function(event) {
        var key = page.virtualKey(event), character = page.typedCharacter(event);
        if (key === 0 && character === 0) return;
        keepFromBrowser(event, key);
        if (key !== 0) page.push(page.KEY_DOWN, 0, 0, key, 0);
        if (character !== 0) page.push(page.CHARACTER, 0, 0, 0, character);
      });
      page.listen(document, 'keyup', function(event) {
        var key = page.virtualKey(event);
        if (key === 0) return;
        keepFromBrowser(event, key);
        page.push(page.KEY_UP, 0, 0, key, 0);
      });
      page.listen(window, 'resize', page.fit);
      // The program keeps its game at once when the page is hidden or unloaded (a phone may
      // discard a hidden tab without a word), and its clock stops until the page shows again.
      var visibility = function() {
        page.push(document.visibilityState === 'hidden' ? page.HOST_HIDDEN : page.HOST_SHOWN, 0, 0, 0, 0);
      };
      page.listen(document, 'visibilitychange', visibility);
      page.listen(window, 'pageshow', visibility);
      page.listen(window, 'pagehide', function() { page.push(page.HOST_HIDDEN, 0, 0, 0, 0); });
    },

    // The zero-terminated UTF-16 text at a pointer.
    text: function(pointer) {
      var text = '';
      for (var i = pointer >> 1; HEAPU16[i] !== 0; i++) text += String.fromCharCode(HEAPU16[i]);
      return text;
    },

    // Every listener, so that a program that has ended takes no more input.
    listeners: [],
    listen: function(target, type, handler) {
      target.addEventListener(type, handler);
      KelvaroPage.listeners.push([target, type, handler]);
    },
  },

  kelvaroWebAttach__deps: ['$KelvaroPage'],
  kelvaroWebAttach: function(width, height) {
    var page = KelvaroPage;
    page.canvas = document.getElementById('screen');
    page.width = page.canvas.width = width;
    page.height = page.canvas.height = height;
    page.context = page.canvas.getContext('2d', { alpha: false });
    page.screen = document.createElement('canvas');
    page.screen.width = width;
    page.screen.height = height;
    page.screenContext = page.screen.getContext('2d', { alpha: false });
    page.blocks = 1;
    page.fit();
    page.attachInput();
    // The keys work at once, with no tap on the page first.
    page.canvas.focus();
  },

  kelvaroWebDetach__deps: ['$KelvaroPage'],
  kelvaroWebDetach: function() {
    KelvaroPage.listeners.forEach(function(l) { l[0].removeEventListener(l[1], l[2]); });
    KelvaroPage.listeners = [];
    KelvaroPage.queue = [];
    // The page's notice over the dimmed screen, its button ready for Enter.
    document.getElementById('ended').style.display = 'flex';
    document.getElementById('restart').focus();
  },

  kelvaroWebTakeInput__deps: ['$KelvaroPage'],
  kelvaroWebTakeInput: function(fields) {
    var input = KelvaroPage.queue.shift();
    if (input === undefined) return 0;
    for (var i = 0; i < 5; i++) HEAP32[(fields >> 2) + i] = input[i];
    return 1;
  },

  kelvaroWebWait__deps: ['$KelvaroPage'],
  kelvaroWebWait: function(timeoutMs) {
    return Asyncify.handleSleep(function(wakeUp) {
      var timer = timeoutMs >= 0 ? setTimeout(done, timeoutMs) : null;
      function done() {
        clearTimeout(timer);
        KelvaroPage.wake = null;
        wakeUp();
      }
      if (KelvaroPage.queue.length > 0) done(); else KelvaroPage.wake = done;
    });
  },

  kelvaroWebPresent__deps: ['$KelvaroPage'],
  kelvaroWebPresent: function(pixels, width, height) {
    var bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
    KelvaroPage.screenContext.putImageData(new ImageData(bytes, width, height), 0, 0);
    KelvaroPage.showScreen();
    if (performance.getEntriesByName('kelvaro-first-frame').length === 0) {
      performance.mark('kelvaro-first-frame');
    }
  },

  kelvaroWebShowTitle__deps: ['$KelvaroPage'],
  kelvaroWebShowTitle: function(title) {
    document.title = KelvaroPage.text(title);
  },

  // The live region's words; the same words again get a no-break space, so that they are read
  // again.
  kelvaroWebAnnounce__deps: ['$KelvaroPage'],
  kelvaroWebAnnounce: function(words) {
    var region = document.getElementById('status'), text = KelvaroPage.text(words);
    region.textContent = region.textContent === text ? text + '\u00a0' : text;
  },

  kelvaroWebClaimControlKeys__deps: ['$KelvaroPage'],
  kelvaroWebClaimControlKeys: function(keys, count) {
    KelvaroPage.claimedControlKeys = Array.from(HEAPU32.subarray(keys >> 2, (keys >> 2) + count));
  },

  kelvaroWebRaise__deps: ['$KelvaroPage'],
  kelvaroWebRaise: function() {
    window.focus();
    KelvaroPage.canvas.focus();
  },
});
