// The page's side of the browser toolkit: the DOM controls behind the
// layer's controls, the queue of what the user did, the boxes, the canvas
// and the waits of the program's event loop.
//
// The program runs one loop, as a desktop program does: it waits in
// lk_wait, and the page wakes it when the user did something or a timer is
// due. The page never calls into the program; while the program waits it
// is suspended (ASYNCIFY), and a call into it then would run on top of the
// suspended stack.
mergeInto(LibraryManager.library, {
  $LK: {
    nodes: [null],  // id -> element; 0 is no element
    forms: [],  // form ids, for the activation
    images: {},  // id -> { canvas, context, pixels, width }
    boxes: {},  // id -> { dialog, result, before }
    acting: null,  // the control whose click the program is handling
    queue: [],  // [kind, id]: 1 click, 2 focus arrived in a form
    chain: [],  // the tab chain, ids
    waker: null,  // wakes the suspended loop
    due: 0,
    generation: 0,
    lastYield: 0,
    channel: null,
    ticks: 0,
    // A wait shorter than this is a wait for the next display frame.
    FrameWait: 4,

    text: function (pointer, length) {
      var units = HEAPU16.subarray(pointer >> 1, (pointer >> 1) + length);
      var out = '';
      for (var i = 0; i < units.length; i += 4096)
        out += String.fromCharCode.apply(null, units.subarray(i, i + 4096));
      return out;
    },

    push: function (kind, id) {
      LK.queue.push([kind, id]);
      LK.poke();
    },

    // Something happened: a waiting loop looks at once.
    poke: function () {
      if (LK.waker) LK.channel.port2.postMessage(LK.generation);
    },

    formOf: function (element) {
      for (var i = 0; i < LK.forms.length; ++i) {
        var form = LK.nodes[LK.forms[i]];
        if (form && form.contains(element)) return LK.forms[i];
      }
      return 0;
    },

    openBox: function () {
      var ids = Object.keys(LK.boxes);
      return ids.length ? LK.boxes[ids[ids.length - 1]] : null;
    },

    visible: function (element) {
      return element && element.isConnected && element.getClientRects().length > 0 && !element.disabled;
    },

    // Tab and Shift+Tab walk the chain, round and round, as in a window;
    // in a box, its buttons.
    onKeyDown: function (event) {
      if (event.key !== 'Tab' || event.altKey || event.ctrlKey || event.metaKey) return;
      var box = LK.openBox();
      var stops = box ? Array.prototype.slice.call(box.dialog.querySelectorAll('.lk-buttons button'))
                      : LK.chain.map(function (id) { return LK.nodes[id]; });
      stops = stops.filter(LK.visible);
      event.preventDefault();
      if (!stops.length) return;
      var at = stops.indexOf(document.activeElement);
      var next = at < 0 ? (event.shiftKey ? stops.length - 1 : 0)
                        : (at + (event.shiftKey ? stops.length - 1 : 1)) % stops.length;
      stops[next].focus();
    },

    onFocusIn: function (event) {
      var form = LK.formOf(event.target);
      if (form) LK.push(2, form);
    },

    onWindowFocus: function () {
      var form = LK.formOf(document.activeElement);
      if (!form && LK.forms.length && !LK.openBox()) form = LK.forms[0];
      if (form) LK.push(2, form);
    },

    // Where the page is smaller than the window (a phone, a whiteboard at
    // 200 %), the window is scaled down to fit it whole; a pupil can still
    // zoom in. The drawing keeps its pixels square and sharp wherever a
    // pixel of it gets a device pixel or more, and is smoothed where it
    // gets less, so that no line of the curve falls between device pixels.
    fit: function () {
      var root = document.documentElement;
      LK.forms.forEach(function (id) {
        var form = LK.nodes[id];
        var width = parseFloat(form.style.width) || 0, height = parseFloat(form.style.height) || 0;
        if (!width || !height) return;
        var scale = Math.min(1, root.clientWidth / width, root.clientHeight / height);
        form.style.transform = scale < 1 ? 'scale(' + scale + ')' : '';
        // The scaled window takes the room it shows in, and no more.
        form.style.marginRight = scale < 1 ? (width * scale - width) + 'px' : '';
        form.style.marginBottom = scale < 1 ? (height * scale - height) + 'px' : '';
        form.querySelectorAll('canvas').forEach(function (canvas) {
          canvas.style.imageRendering = scale * (window.devicePixelRatio || 1) >= 1 ? 'pixelated' : 'auto';
        });
      });
      var box = LK.openBox();
      if (box) LK.place(box);
    },

    // A box opens over the window, and wholly inside what the page shows
    // of itself, however it is zoomed: centred over the part of the window
    // that shows, and made smaller where it would not fit.
    place: function (box) {
      var dialog = box.dialog;
      var view = window.visualViewport ||
                 { offsetLeft: 0, offsetTop: 0, width: window.innerWidth, height: window.innerHeight };
      dialog.style.transform = '';
      var width = dialog.offsetWidth, height = dialog.offsetHeight, margin = 8;
      var scale = Math.min(1, (view.width - 2 * margin) / width, (view.height - 2 * margin) / height);
      var left = view.offsetLeft, top = view.offsetTop, right = left + view.width, bottom = top + view.height;
      var form = LK.forms.length && LK.nodes[LK.forms[0]];
      if (form && !form.hidden) {
        var r = form.getBoundingClientRect();
        if (r.right > left && r.left < right && r.bottom > top && r.top < bottom) {
          left = Math.max(left, r.left);
          top = Math.max(top, r.top);
          right = Math.min(right, r.right);
          bottom = Math.min(bottom, r.bottom);
        }
      }
      var x = (left + right - width * scale) / 2, y = (top + bottom - height * scale) / 2;
      x = Math.max(view.offsetLeft + margin, Math.min(x, view.offsetLeft + view.width - margin - width * scale));
      y = Math.max(view.offsetTop + margin, Math.min(y, view.offsetTop + view.height - margin - height * scale));
      dialog.style.left = x + 'px';
      dialog.style.top = y + 'px';
      dialog.style.transform = scale < 1 ? 'scale(' + scale + ')' : '';
    },

    start: function () {
      if (LK.channel) return;
      LK.channel = new MessageChannel();
      LK.channel.port1.onmessage = function (event) { LK.step(event.data); };
      document.addEventListener('keydown', LK.onKeyDown, true);
      document.addEventListener('focusin', LK.onFocusIn);
      window.addEventListener('focus', LK.onWindowFocus);
      window.addEventListener('resize', LK.fit);
      if (window.visualViewport) {
        window.visualViewport.addEventListener('resize', LK.fit);
        window.visualViewport.addEventListener('scroll', LK.fit);
      }
      LK.lastYield = performance.now();
      // For the page's figures and tests: the ticks so far, and the first
      // picture's pixels as the program holds them (RGB, row by row).
      globalThis.lemniskata = {
        get ticks() { return LK.ticks; },
        picture: function () {
          for (var id in LK.images) {
            var image = LK.images[id], n = image.width * image.canvas.height;
            var rgb = new Uint8Array(n * 3), pixels = HEAPU32.subarray(image.pixels >> 2, (image.pixels >> 2) + n);
            for (var i = 0; i < n; ++i) {
              rgb[3 * i] = pixels[i] >>> 16;
              rgb[3 * i + 1] = pixels[i] >>> 8;
              rgb[3 * i + 2] = pixels[i];
            }
            return rgb;
          }
          return null;
        },
      };
    },

    // A part of an image goes to its canvas, now.
    paint: function (image, left, top, right, bottom) {
      var w = right - left, h = bottom - top;
      var data = image.context.createImageData(w, h);
      var out = new Uint32Array(data.data.buffer);
      var base = image.pixels >> 2;
      for (var y = 0; y < h; ++y) {
        var from = base + (top + y) * image.width + left;
        var row = HEAPU32.subarray(from, from + w);
        for (var x = 0, o = y * w; x < w; ++x, ++o) {
          var p = row[x];  // 0xAARRGGBB; the canvas takes R, G, B, A in memory order
          out[o] = 0xFF000000 | ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >>> 16) & 0xFF);
        }
      }
      image.context.putImageData(data, left, top);
    },

    ready: function (now, due) {
      var box = LK.openBox();
      return LK.queue.length > 0 || !!(box && box.result) || now >= due;
    },

    // One look of a waiting loop: wake it when something is queued or its
    // time has come. Else it sleeps on: until the next display frame when
    // its time is nearer than that, so that ticks finer than a frame come
    // in one batch a frame, as the screen shows them (and not at all in a
    // tab nobody sees); else until its time. What the user does wakes it at
    // once (poke).
    step: function (generation) {
      if (!LK.waker || generation !== LK.generation) return;
      var now = performance.now();
      if (LK.ready(now, LK.due)) {
        var wake = LK.waker;
        LK.waker = null;
        LK.lastYield = now;
        wake(0);
      } else if (LK.due - now < LK.FrameWait) {
        requestAnimationFrame(function () { LK.step(generation); });
      } else if (LK.due !== Infinity) {
        setTimeout(LK.step, Math.ceil(LK.due - now), generation);
      }
    },

    ended: false,
  },

  lk_start__deps: ['$LK'],
  lk_start: function () { LK.start(); },

  lk_create__deps: ['$LK'],
  lk_create: function (kind) {
    var element;
    switch (kind) {
    case 0:
      element = document.createElement('div');
      element.className = 'lk-form';
      element.tabIndex = -1;  // the window itself can take the focus
      element.hidden = true;
      // A click on the window's background leaves the focus where it is.
      element.addEventListener('mousedown', function (event) {
        if (event.target === event.currentTarget) event.preventDefault();
      });
      LK.forms.push(LK.nodes.length);
      break;
    case 1:
      element = document.createElement('label');
      element.className = 'lk-label';
      // A prompt names its field for a screen reader; a click on it does
      // nothing, as on the desktop.
      element.addEventListener('mousedown', function (event) { event.preventDefault(); });
      element.addEventListener('click', function (event) { event.preventDefault(); });
      break;
    case 2:
      element = document.createElement('div');
      element.className = 'lk-group';
      element.setAttribute('role', 'group');
      var caption = document.createElement('span');
      caption.className = 'lk-group-caption';
      caption.id = 'lk-caption-' + LK.nodes.length;
      element.setAttribute('aria-labelledby', caption.id);
      var frame = document.createElement('div');
      frame.className = 'lk-group-frame';
      element.appendChild(frame);
      element.appendChild(caption);
      break;
    case 3:
      element = document.createElement('input');
      element.type = 'text';
      element.className = 'lk-edit';
      element.autocomplete = 'off';
      element.spellcheck = false;
      element.setAttribute('autocapitalize', 'off');
      break;
    case 4:
      element = document.createElement('button');
      element.type = 'button';
      element.className = 'lk-button';
      var id = LK.nodes.length;
      element.addEventListener('click', function () { LK.push(1, id); });
      break;
    case 5:
      element = document.createElement('canvas');
      element.className = 'lk-image';
      element.setAttribute('role', 'img');
      element.width = 0;
      element.height = 0;
      break;
    }
    element.id = element.id || 'lk-' + LK.nodes.length;
    LK.nodes.push(element);
    return LK.nodes.length - 1;
  },

  lk_destroy__deps: ['$LK'],
  lk_destroy: function (id) {
    var element = LK.nodes[id];
    if (!element) return;
    element.remove();
    LK.nodes[id] = null;
    delete LK.images[id];
    LK.forms = LK.forms.filter(function (f) { return f !== id; });
    LK.chain = LK.chain.filter(function (c) { return c !== id; });
  },

  lk_set_parent__deps: ['$LK'],
  lk_set_parent: function (id, parent) {
    var element = LK.nodes[id];
    if (parent) LK.nodes[parent].appendChild(element);
    else if (element.classList.contains('lk-form')) document.body.appendChild(element);
    else element.remove();
  },

  lk_set_bounds__deps: ['$LK'],
  lk_set_bounds: function (id, left, top, width, height) {
    var style = LK.nodes[id].style;
    style.left = left + 'px';
    style.top = top + 'px';
    style.width = width + 'px';
    style.height = height + 'px';
    if (LK.forms.indexOf(id) >= 0) LK.fit();
  },

  lk_set_visible__deps: ['$LK'],
  lk_set_visible: function (id, visible) { LK.nodes[id].hidden = !visible; },

  lk_set_text__deps: ['$LK'],
  lk_set_text: function (id, pointer, length) {
    var element = LK.nodes[id], text = LK.text(pointer, length);
    if (element.classList.contains('lk-form')) {
      element.setAttribute('aria-label', text);
      document.title = text;
    } else if (element.classList.contains('lk-group')) {
      element.querySelector('.lk-group-caption').textContent = text;
    } else if (element.tagName === 'INPUT') {
      element.value = text;
    } else {
      element.textContent = text;
    }
  },

  lk_text_length__deps: ['$LK'],
  lk_text_length: function (id) { return LK.nodes[id].value.length; },

  lk_get_text__deps: ['$LK'],
  lk_get_text: function (id, pointer) {
    var text = LK.nodes[id].value;
    for (var i = 0, at = pointer >> 1; i < text.length; ++i) HEAPU16[at + i] = text.charCodeAt(i);
  },

  // A size of 0 takes the parent's; a stretch of 0 is none.
  lk_set_font__deps: ['$LK'],
  lk_set_font: function (id, pixels, stretch) {
    var style = LK.nodes[id].style;
    style.fontSize = pixels > 0 ? pixels + 'px' : '';
    style.transform = stretch > 0 ? 'scaleX(' + stretch / 100 + ')' : '';
    style.transformOrigin = stretch > 0 ? 'left top' : '';
    LK.nodes[id].dataset.stretch = stretch;
  },

  lk_set_color__deps: ['$LK'],
  lk_set_color: function (id, rgb) {
    LK.nodes[id].style.color = '#' + (0x1000000 | rgb).toString(16).slice(1);
  },

  // The size of a label's text on one line, in the font it draws with:
  // width in the low 16 bits, height in the high. Measured outside the
  // window, which may not be shown yet: the font is the label's own size or
  // the one it takes from above, 11 pixels where there is none.
  lk_measure__deps: ['$LK'],
  lk_measure: function (id) {
    var element = LK.nodes[id];
    var computed = element.isConnected ? getComputedStyle(element) : null;
    var probe = document.createElement('span');
    probe.textContent = element.textContent;
    probe.style.cssText = 'position:absolute;left:0;top:0;visibility:hidden;white-space:pre;line-height:normal;padding:0';
    probe.style.fontSize = element.style.fontSize || (computed && computed.fontSize) || '11px';
    probe.style.fontFamily = (computed && computed.fontFamily) || getComputedStyle(document.body).fontFamily;
    document.body.appendChild(probe);
    var rect = probe.getBoundingClientRect();
    probe.remove();
    var stretch = +element.dataset.stretch || 100;
    return Math.ceil(rect.width * stretch / 100) | (Math.ceil(rect.height) << 16);
  },

  lk_focus__deps: ['$LK'],
  lk_focus: function (id) { LK.nodes[id].focus(); },

  lk_is_focused__deps: ['$LK'],
  lk_is_focused: function (id) { return document.activeElement === LK.nodes[id]; },

  lk_set_label_for__deps: ['$LK'],
  lk_set_label_for: function (label, control) {
    if (control) LK.nodes[label].htmlFor = LK.nodes[control].id;
    else LK.nodes[label].removeAttribute('for');
  },

  lk_set_accessible__deps: ['$LK'],
  lk_set_accessible: function (id, name, nameLength, description, descriptionLength) {
    var element = LK.nodes[id];
    element.setAttribute('aria-label', LK.text(name, nameLength));
    element.setAttribute('aria-description', LK.text(description, descriptionLength));
  },

  lk_set_tab_chain__deps: ['$LK'],
  lk_set_tab_chain: function (ids, count) {
    LK.chain = Array.prototype.slice.call(HEAP32.subarray(ids >> 2, (ids >> 2) + count));
    LK.nodes.forEach(function (element, id) {
      if (element && (element.tagName === 'INPUT' || element.tagName === 'BUTTON'))
        element.tabIndex = LK.chain.indexOf(id) >= 0 ? 0 : -1;
    });
  },

  lk_show_form__deps: ['$LK'],
  lk_show_form: function (id) {
    LK.nodes[id].hidden = false;
    if (document.hasFocus()) LK.push(2, id);
  },

  lk_show_bitmap__deps: ['$LK'],
  lk_show_bitmap: function (id, pixels, width, height) {
    var canvas = LK.nodes[id];
    canvas.width = width;
    canvas.height = height;
    LK.fit();
    var image = { canvas: canvas, context: canvas.getContext('2d'), pixels: pixels, width: width };
    LK.images[id] = image;
    LK.paint(image, 0, 0, width, height);
  },

  lk_paint__deps: ['$LK'],
  lk_paint: function (id, left, top, right, bottom) {
    var image = LK.images[id];
    if (image) LK.paint(image, left, top, right, bottom);
  },

  // The next thing the user did: its kind (0 for none) and the id of the
  // control or form, written to *id.
  lk_next_event__deps: ['$LK'],
  lk_next_event: function (id) {
    var event = LK.queue.shift();
    LK.acting = event && event[0] === 1 ? LK.nodes[event[1]] : null;
    if (!event) return 0;
    HEAP32[id >> 2] = event[1];
    return event[0];
  },

  // Whether the program's loop, about to wait for the time `due`
  // (performance.now()), is to let the page run now: when it has to wait,
  // or has not let the page run for 8 ms even though it need not wait, so
  // that the page keeps painting and taking input. Whatever the program
  // changed is on the canvases before it does: the page shows a frame only
  // then, once a frame while it draws. `ticks` counts the ticks delivered
  // since the last wait, for the page's figures.
  lk_yields__deps: ['$LK'],
  lk_yields: function (due, ticks) {
    LK.ticks += ticks;
    var now = performance.now();
    return !LK.ready(now, due) || now - LK.lastYield >= 8 ? 1 : 0;
  },

  // Suspends the program until something is queued, a box is answered or
  // the time `due` (performance.now()) has come, and lets the page run
  // meanwhile.
  lk_wait__deps: ['$LK'],
  lk_wait: function (due) {
    // Called again when the program resumes; this part runs once.
    return Asyncify.handleSleep(function (wake) {
      LK.due = due;
      LK.waker = wake;
      LK.generation += 1;
      if (LK.ready(performance.now(), due))
        LK.channel.port2.postMessage(LK.generation);
      else
        LK.step(LK.generation);
    });
  },

  lk_now: function () { return performance.now(); },

  // kind: 0 none, 1 question, 2 stop. buttons: a bit each for OK (1), Yes
  // (2) and No (4). The first button is the default; Escape and the close
  // box answer with `escape`, Y and N with Yes and No.
  lk_box_open__deps: ['$LK'],
  lk_box_open: function (kind, caption, captionLength, text, textLength, buttons, preferred, escape) {
    var id = 1;
    while (LK.boxes[id]) ++id;
    // The focus goes back to the control that had it: the button whose
    // click opened the box, even where a click does not focus a button (as
    // on a Mac), and else the control that has the focus.
    var box = { result: 0, before: LK.acting || document.activeElement };
    var dialog = document.createElement('dialog');
    dialog.className = 'lk-box';
    box.dialog = dialog;
    var answer = function (result) {
      if (!box.result) box.result = result;
      LK.poke();
    };
    var title = document.createElement('div');
    title.className = 'lk-box-title';
    var titleText = document.createElement('span');
    titleText.id = 'lk-box-title-' + id;
    titleText.textContent = LK.text(caption, captionLength);
    var close = document.createElement('button');
    close.type = 'button';
    close.className = 'lk-box-close';
    close.tabIndex = -1;
    close.setAttribute('aria-label', 'Close');
    close.textContent = '\u00d7';
    close.addEventListener('click', function () { answer(-1); });
    title.appendChild(titleText);
    title.appendChild(close);
    dialog.appendChild(title);
    dialog.setAttribute('aria-labelledby', titleText.id);
    var body = document.createElement('div');
    body.className = 'lk-box-body';
    if (kind) {
      var icon = document.createElement('div');
      icon.className = kind === 1 ? 'lk-icon lk-icon-question' : 'lk-icon lk-icon-stop';
      icon.setAttribute('aria-hidden', 'true');
      icon.textContent = kind === 1 ? '?' : '\u00d7';
      body.appendChild(icon);
    }
    var message = document.createElement('p');
    message.className = 'lk-box-text';
    message.id = 'lk-box-text-' + id;
    message.textContent = LK.text(text, textLength);
    body.appendChild(message);
    dialog.setAttribute('aria-describedby', message.id);
    dialog.appendChild(body);
    var row = document.createElement('div');
    row.className = 'lk-buttons';
    var first = null;
    [[1, 'OK'], [2, 'Yes', 'Y'], [4, 'No', 'N']].forEach(function (b) {
      if (!(buttons & b[0])) return;
      var button = document.createElement('button');
      button.type = 'button';
      if (b[2]) {
        // The access letter is underlined, as "&Yes" shows it.
        var letter = document.createElement('u');
        letter.textContent = b[1][0];
        button.appendChild(letter);
        button.appendChild(document.createTextNode(b[1].slice(1)));
      } else {
        button.textContent = b[1];
      }
      button.addEventListener('click', function () { answer(b[0]); });
      row.appendChild(button);
      first = b[0] === preferred ? button : first || button;
    });
    dialog.appendChild(row);
    dialog.addEventListener('cancel', function (event) {
      event.preventDefault();
      answer(escape);
    });
    dialog.addEventListener('keydown', function (event) {
      var key = event.key.toLowerCase();
      if (event.key === 'Escape') {
        event.preventDefault();
        answer(escape);
      } else if (key === 'y' && (buttons & 2) && !event.ctrlKey) {
        event.preventDefault();
        answer(2);
      } else if (key === 'n' && (buttons & 4) && !event.ctrlKey) {
        event.preventDefault();
        answer(4);
      }
    });
    document.body.appendChild(dialog);
    dialog.showModal();
    if (first) first.focus();
    LK.boxes[id] = box;
    LK.place(box);
    return id;
  },

  lk_box_result__deps: ['$LK'],
  lk_box_result: function (id) { return LK.boxes[id] ? LK.boxes[id].result : -1; },

  lk_box_close__deps: ['$LK'],
  lk_box_close: function (id) {
    var box = LK.boxes[id];
    if (!box) return;
    delete LK.boxes[id];
    box.dialog.close();
    box.dialog.remove();
    if (box.before && box.before.isConnected && box.before !== document.body) box.before.focus();
  },

  // The program has ended: nothing of it is left to use, and the page says so.
  lk_ended__deps: ['$LK'],
  lk_ended: function (exitCode) {
    LK.ended = true;
    document.removeEventListener('keydown', LK.onKeyDown, true);
    Array.prototype.slice.call(document.querySelectorAll('.lk-form, dialog')).forEach(function (e) { e.remove(); });
    var note = document.createElement('p');
    note.className = 'lk-ended';
    note.setAttribute('role', 'status');
    note.textContent = 'Program lemniskata skončil. Znovu jej spustíte obnovením stránky.';
    document.body.appendChild(note);
    document.documentElement.dataset.exitCode = exitCode;
  },
});
