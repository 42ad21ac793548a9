// The JavaScript half of the web backend (an Emscripten library): WebGL drawing, pictures
// decoded by the browser, text drawn with the page's web fonts, Web Audio, Pointer Events,
// keys and the back gesture, and the preference store kept in localStorage.
var MapporaWeb = {
  $MP: {
    stats: null,
    canvas: null, gl: null, uint32: true, vbo: null, ibo: null, white: null, blank: null,
    textures: [null], events: [], dirty: 1, pending: 0, scale: 1, t0: 0,
    fonts: [null], fontIds: {}, fontsLoading: 0, measure: null, lastFont: '', chains: {}, rtl: false,
    textCanvas: null, textCtx: null,
    audio: null, clips: [null], channels: [], unlocked: false,
    // The mix (mp_mix): looping channels (music) go through `bus`, which dips while any other
    // sound plays; everything ends in a limiter. Fades are gain ramps on the audio clock.
    mix: { musicGain: 1, duckGain: 1, duckAttack: 0.04, duckRelease: 0.4, musicFade: 0.25, soundFade: 0.02,
           ceiling: 0.89 },
    bus: null, master: null, cues: 0, sounds: null, kinds: null,
    pointer: null, at: null, pinch: null, leaving: false, full: 1, raf: 0, timer: 0, stopped: false,
    installPrompt: null, noteTimers: {},

    init: function () {
      MP.t0 = performance.now();
      var canvas = document.getElementById('canvas');
      MP.canvas = canvas;
      var attrs = { alpha: false, antialias: false, depth: false, stencil: false, premultipliedAlpha: false,
                    preserveDrawingBuffer: true, powerPreference: 'low-power' };
      var gl = canvas.getContext('webgl2', attrs);
      if (!gl) {
        gl = canvas.getContext('webgl', attrs);
        MP.uint32 = !!(gl && gl.getExtension('OES_element_index_uint'));
      }
      if (!gl) throw new Error('WebGL is not available');
      MP.gl = gl;
      var vs = 'attribute vec2 aPos;attribute vec2 aUv;attribute vec4 aColor;varying vec2 vUv;varying vec4 vColor;' +
               'void main(){vUv=aUv;vColor=aColor;gl_Position=vec4(aPos.x/540.0-1.0,1.0-aPos.y/960.0,0.0,1.0);}';
      var fs = 'precision mediump float;varying vec2 vUv;varying vec4 vColor;uniform sampler2D uTex;' +
               'void main(){gl_FragColor=texture2D(uTex,vUv)*vColor;}';
      var prog = gl.createProgram();
      [[gl.VERTEX_SHADER, vs], [gl.FRAGMENT_SHADER, fs]].forEach(function (s) {
        var sh = gl.createShader(s[0]);
        gl.shaderSource(sh, s[1]);
        gl.compileShader(sh);
        gl.attachShader(prog, sh);
      });
      gl.bindAttribLocation(prog, 0, 'aPos');
      gl.bindAttribLocation(prog, 1, 'aUv');
      gl.bindAttribLocation(prog, 2, 'aColor');
      gl.linkProgram(prog);
      gl.useProgram(prog);
      gl.uniform1i(gl.getUniformLocation(prog, 'uTex'), 0);
      MP.vbo = gl.createBuffer();
      MP.ibo = gl.createBuffer();
      gl.bindBuffer(gl.ARRAY_BUFFER, MP.vbo);
      gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, MP.ibo);
      gl.enableVertexAttribArray(0);
      gl.enableVertexAttribArray(1);
      gl.enableVertexAttribArray(2);
      gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 32, 0);
      gl.vertexAttribPointer(1, 2, gl.FLOAT, false, 32, 8);
      gl.vertexAttribPointer(2, 4, gl.FLOAT, false, 32, 16);
      gl.enable(gl.BLEND);
      // Straight alpha, as the desktop renderer blends.
      gl.blendFuncSeparate(gl.SRC_ALPHA, gl.ONE_MINUS_SRC_ALPHA, gl.ONE, gl.ONE_MINUS_SRC_ALPHA);
      gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
      gl.pixelStorei(gl.UNPACK_COLORSPACE_CONVERSION_WEBGL, gl.NONE);
      MP.white = MP.solid([255, 255, 255, 255]);
      MP.blank = MP.solid([0, 0, 0, 0]);
      MP.measure = document.createElement('canvas').getContext('2d');
      MP.textCanvas = document.createElement('canvas');
      MP.textCtx = MP.textCanvas.getContext('2d', { willReadFrequently: false });
      // In the page, unseen, so that its style holds: full-width punctuation keeps its whole
      // width (no trimming of 。「 pairs), as the desktop's shaping gives it. A box of no size
      // that contains itself: a line's canvas changing size lays nothing else out again.
      var box = document.createElement('div');
      box.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;overflow:hidden;contain:strict;' +
                          'visibility:hidden;pointer-events:none;text-spacing-trim:space-all';
      box.setAttribute('aria-hidden', 'true');
      box.appendChild(MP.measure.canvas);
      box.appendChild(MP.textCanvas);
      document.body.appendChild(box);
      canvas.addEventListener('webglcontextlost', function (e) { e.preventDefault(); });
      MP.listen();
      MP.layout();
      window.addEventListener('resize', MP.layout);
      if (window.visualViewport) window.visualViewport.addEventListener('resize', MP.layout);
    },

    // Input for the next frame: wakes the loop if it sleeps.
    push: function (e) {
      MP.events.push(e);
      MP.wake();
    },
    // The page's picture must be drawn again whole (a decode done, a resize, a font loaded).
    redraw: function () {
      MP.dirty = 1;
      MP.full = 1;
      MP.wake();
    },

    // The frame loop: each frame answers how long the game may sleep (0: the next display
    // frame, Infinity: until input); a still screen costs no callbacks at all.
    tick: function () {
      MP.raf = 0;
      MP.plan(Module['_mappora_frame']());
    },
    plan: function (seconds) {
      if (seconds < 0) { MP.stopped = true; return; }
      if (seconds <= 0.004) { MP.raf = requestAnimationFrame(MP.tick); return; }
      if (seconds > 1e6) return;
      // Woken most of a display frame early, then on the display frame.
      MP.timer = setTimeout(function () {
        MP.timer = 0;
        MP.raf = requestAnimationFrame(MP.tick);
      }, Math.max(0, seconds * 1000 - 12));
    },
    wake: function () {
      if (MP.raf || MP.stopped || !Module['_mappora_frame']) return;
      if (MP.timer) { clearTimeout(MP.timer); MP.timer = 0; }
      MP.raf = requestAnimationFrame(MP.tick);
    },

    // A hidden text field stands for the game's focused one: focusing it opens the phone's
    // keyboard, and what is typed or composed there (accents, Cyrillic) reaches the game. It
    // holds one space, so a Backspace on the phone's keyboard has something to delete.
    textField: function () {
      if (MP.input) return MP.input;
      var f = document.createElement('input');
      f.type = 'text';
      f.id = 'mappora-text';
      f.autocomplete = 'off';
      f.spellcheck = false;
      f.setAttribute('autocapitalize', 'off');
      f.setAttribute('autocorrect', 'off');
      f.setAttribute('enterkeyhint', 'done');
      f.setAttribute('aria-label', 'Text');
      // 16 px: smaller fields make iOS zoom the page.
      f.style.cssText = 'position:fixed;left:0;top:0;width:1px;height:1px;opacity:0;border:0;padding:0;' +
                        'font-size:16px;pointer-events:none;';
      document.body.appendChild(f);
      var reset = function () { f.value = ' '; try { f.setSelectionRange(1, 1); } catch (e) {} };
      var take = function () {
        if (f.value === '') {
          MP.push([5, 0, 0, 0, 2]);
          MP.push([6, 0, 0, 0, 2]);
        } else {
          for (var ch of f.value.replace(/^ /, '')) MP.push([7, 0, 0, 0, ch.codePointAt(0)]);
        }
        reset();
      };
      f.addEventListener('input', function (e) { if (!e.isComposing && !MP.composing) take(); });
      f.addEventListener('compositionstart', function () { MP.composing = true; });
      f.addEventListener('compositionend', function () { MP.composing = false; take(); });
      f.addEventListener('keydown', function (e) {
        // Done or Enter ends the edit in the game, which then closes the keyboard.
        if (e.key === 'Enter') { MP.push([5, 0, 0, 0, 3]); MP.push([6, 0, 0, 0, 3]); e.preventDefault(); }
        // Typing stays in the field; Escape and the arrows still reach the game.
        if (MP.typed(e)) e.stopPropagation();
      });
      f.addEventListener('keyup', function (e) { if (MP.typed(e)) e.stopPropagation(); });
      MP.input = f;
      reset();
      return f;
    },

    typed: function (e) {
      return e.key.length <= 2 || e.key === 'Backspace' || e.key === 'Enter' || e.key === 'Unidentified' ||
             e.key === 'Process' || e.key === 'Delete';
    },

    // Decodes a picture in the browser and makes its texture; the frame is drawn again then.
    decode: function (entry, bytes) {
      MP.pending++;
      var done = function () { MP.pending--; MP.redraw(); };
      if (!bytes || !bytes.length) { done(); return; }
      // The later pictures may travel as WebP ("RIFF"), the rest as PNG.
      var type = bytes[0] === 0x52 && bytes[1] === 0x49 && bytes[2] === 0x46 && bytes[3] === 0x46 ? 'image/webp' : 'image/png';
      createImageBitmap(new Blob([bytes], { type: type }),
                        { premultiplyAlpha: 'none', colorSpaceConversion: 'none' }).then(function (bmp) {
        var gl = MP.gl;
        entry.tex = gl.createTexture();
        gl.bindTexture(gl.TEXTURE_2D, entry.tex);
        MP.params();
        gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, bmp);
        if (bmp.close) bmp.close();
        done();
      }, done);
    },

    // The second package (the pictures of later screens): its index came in the first, with
    // every picture's size; empty stand-ins keep the files' places until the bytes arrive.
    lateWaiting: [], late: null, lateReady: false, lateCount: 0,
    fetchLate: function () {
      var index;
      try { index = JSON.parse(new TextDecoder().decode(FS.readFile('/data-late.json'))); } catch (e) { return; }
      MP.late = {};
      index.files.forEach(function (f) {
        MP.late[f[0]] = f;
        try { FS.mkdirTree(f[0].substring(0, f[0].lastIndexOf('/'))); } catch (e) {}
        try { FS.writeFile(f[0], new Uint8Array(0)); } catch (e) {}
      });
      var tries = 0;
      var get = function () {
        fetch(index.file).then(function (r) {
          if (!r.ok) throw new Error(r.status + ' ' + index.file);
          return r.arrayBuffer();
        }).then(function (buf) {
          var all = new Uint8Array(buf);
          index.files.forEach(function (f) { FS.writeFile(f[0], all.subarray(f[1], f[1] + f[2])); });
          MP.lateReady = true;
          Module['mapporaLateReady'] = performance.now();
          var waiting = MP.lateWaiting;
          MP.lateWaiting = [];
          waiting.forEach(function (w) { w(); });
        }).catch(function (e) {
          // Offline or a server hiccup: try again, ever more slowly.
          console.warn('the pictures of later screens did not load (' + e.message + '); trying again');
          setTimeout(get, Math.min(30000, 1000 * Math.pow(2, tries++)));
        });
      };
      get();
    },

    // iOS Safari adds pages to the home screen only by hand, from its Share menu.
    iosSteps: function () {
      var ios = /iP(hone|ad|od)/.test(navigator.userAgent) ||
                (navigator.platform === 'MacIntel' && navigator.maxTouchPoints > 1);
      return ios && !navigator.standalone && !matchMedia('(display-mode: standalone)').matches;
    },

    // A card over the game, in the game's colours: a text and buttons [label, action]. The
    // page draws it (not the game), so it shows whatever the game is doing.
    notice: function (id, text, buttons) {
      MP.closeNotice(id);
      var n = document.createElement('div');
      n.id = id;
      n.className = 'mappora-notice';
      n.style.cssText = 'position:fixed;inset:0;display:flex;align-items:center;justify-content:center;' +
                        'background:rgba(10,30,70,.72);z-index:10;touch-action:none;';
      var card = document.createElement('div');
      card.style.cssText = 'background:#fff;color:#1b2a4a;border-radius:18px;padding:24px 22px;width:78%;' +
                           'max-width:360px;box-sizing:border-box;text-align:center;font:600 19px/1.35 sans-serif;';
      var p = document.createElement('p');
      p.style.margin = buttons.length ? '0 0 18px' : '0';
      p.textContent = text;
      card.appendChild(p);
      buttons.forEach(function (b, i) {
        var btn = document.createElement('button');
        btn.textContent = b[0];
        btn.style.cssText = 'display:block;width:100%;margin-top:' + (i ? 10 : 0) + 'px;padding:12px;border:0;' +
                            'border-radius:12px;font:bold 18px sans-serif;color:#1b2a4a;background:' +
                            (i ? '#dfe6f0' : '#ffb300') + ';';
        btn.addEventListener('click', function (e) { e.stopPropagation(); b[1](); });
        card.appendChild(btn);
      });
      n.appendChild(card);
      ['pointerdown', 'pointerup', 'touchstart', 'touchend'].forEach(function (t) {
        n.addEventListener(t, function (e) { e.stopPropagation(); }, { passive: true });
      });
      document.body.appendChild(n);
      return n;
    },
    closeNotice: function (id) {
      var old = document.getElementById(id);
      if (old) old.remove();
    },
    text: function (key) {
      try { return Module.ccall('mappora_localize', 'string', ['string'], [key]); } catch (e) { return key; }
    },
    afterStart: function (f) {
      if (Module['mapporaShown']) f(); else (MP.onShown = MP.onShown || []).push(f);
    },

    // One game per browser: the tab holding the lock plays and writes the save; another tab
    // waits with a notice until the player takes the game over there (the first tab then
    // writes its save, stops and gives the lock up; the second starts again with that save).
    owner: null,  // null: not known yet; false: another tab plays
    releaseLock: null,  // gives the game lock up (set while this tab holds it)
    claim: function () {
      if (!navigator.locks || !navigator.locks.request) { MP.owner = true; return; }
      navigator.locks.request('mappora-game', { ifAvailable: true }, function (lock) {
        if (!lock) {
          MP.owner = false;
          MP.afterStart(MP.otherTab);
          return null;
        }
        MP.owner = true;
        // What was asked to be written before the lock came is written now.
        if (Module['_mappora_flush']) Module['_mappora_flush']();
        return new Promise(function (release) { MP.releaseLock = release; });
      });
      if (window.BroadcastChannel) {
        MP.channel = new BroadcastChannel('mappora');
        MP.channel.onmessage = function (e) {
          if (e.data !== 'take' || !MP.owner) return;
          Module['_mappora_flush']();
          MP.owner = false;
          _mp_hold(1);
          if (MP.releaseLock) MP.releaseLock();
          MP.otherTab();
        };
      }
    },
    otherTab: function () {
      _mp_hold(1);
      var l = document.getElementById('loading');
      if (l) l.remove();
      MP.notice('mappora-other-tab', MP.text('Mappora is open in another tab'), [[MP.text('Play here'), function () {
        if (MP.channel) MP.channel.postMessage('take');
        // Once the other tab has let go, start again here with the save it wrote.
        navigator.locks.request('mappora-game', function () {}).then(function () { location.reload(); });
      }]]);
    },

    // The back gesture on the main menu: asked first, then the browser goes back.
    askLeave: function () {
      MP.notice('mappora-leave', MP.text('Leave Mappora?'), [
        [MP.text('Leave'), function () {
          MP.closeNotice('mappora-leave');
          if (Module['_mappora_flush']) Module['_mappora_flush']();
          MP.leaving = true;
          history.go(-2);
        }],
        [MP.text('Cancel'), function () { MP.closeNotice('mappora-leave'); }]]);
    },

    // A phone held sideways: the game pauses under a card asking to turn it back.
    turned: false,
    checkTurn: function (w, h) {
      var sideways = w > h && matchMedia('(pointer: coarse)').matches;
      if (sideways === MP.turned) return;
      MP.turned = sideways;
      if (sideways) {
        MP.push([9, 0, 0, 0, 0]);
        MP.afterStart(function () {
          if (MP.turned) MP.notice('mappora-turn', '\u21bb  ' + MP.text('Turn your phone upright to play'), []);
        });
      } else {
        MP.closeNotice('mappora-turn');
        MP.push([10, 0, 0, 0, 0]);
      }
    },

    // The page around the 9:16 picture takes the colours of its top and bottom edges.
    lastEdges: -1e9,
    matchEdges: function () {
      var now = performance.now();
      if (now - MP.lastEdges < 500) return;
      MP.lastEdges = now;
      var gl = MP.gl, px = new Uint8Array(4), c = MP.canvas, x = c.width >> 1;
      var at = function (y) {
        gl.readPixels(x, y, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, px);
        return 'rgb(' + px[0] + ',' + px[1] + ',' + px[2] + ')';
      };
      gl.disable(gl.SCISSOR_TEST);
      var top = at(c.height - 1), bottom = at(0);
      document.body.style.background = 'linear-gradient(' + top + ' 50%, ' + bottom + ' 50%)';
    },

    solid: function (rgba) {
      var gl = MP.gl, t = gl.createTexture();
      gl.bindTexture(gl.TEXTURE_2D, t);
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 1, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(rgba));
      MP.params();
      return t;
    },
    params: function () {
      var gl = MP.gl;
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
    },

    // The largest 9:16 box in the window, centred; the canvas has the screen's pixels.
    layout: function () {
      // The visual viewport leaves out the phone's keyboard, so a focused field stays in sight.
      var vv = window.visualViewport;
      var w = window.innerWidth, h = vv ? Math.min(window.innerHeight, vv.height) : window.innerHeight;
      MP.checkTurn(window.innerWidth, window.innerHeight);
      var cssW = Math.min(w, h * 9 / 16), cssH = cssW * 16 / 9;
      var dpr = Math.min(window.devicePixelRatio || 1, 3);
      var c = MP.canvas;
      c.style.width = cssW + 'px';
      c.style.height = cssH + 'px';
      c.style.left = ((w - cssW) / 2) + 'px';
      c.style.top = ((h - cssH) / 2) + 'px';
      var pw = Math.round(cssW * dpr), ph = Math.round(cssH * dpr);
      if (c.width !== pw || c.height !== ph) {
        c.width = pw;
        c.height = ph;
        MP.scale = pw / 1080;
        MP.redraw();
        MP.push([8, 0, 0, 0, 0]);
      }
    },

    toCanvas: function (e) {
      var r = MP.canvas.getBoundingClientRect();
      return [(e.clientX - r.left) / r.width * 1080, (e.clientY - r.top) / r.height * 1920];
    },

    keyCode: function (k) {
      // The numbers of engine::Key (engine/input/Input.h).
      var named = { Escape: 1, Backspace: 2, Enter: 3, ' ': 4, Tab: 5, ArrowLeft: 6, ArrowRight: 7, ArrowUp: 8,
                    ArrowDown: 9, PageUp: 46, PageDown: 47, GoBack: 1, BrowserBack: 1 };
      if (named[k]) return named[k];
      if (k.length === 1) {
        var c = k.toLowerCase().charCodeAt(0);
        if (c >= 97 && c <= 122) return 10 + c - 97;
        if (c >= 48 && c <= 57) return 36 + c - 48;
      }
      return 0;
    },

    listen: function () {
      var c = MP.canvas, ev = MP;
      // One pointer, as on the desktop; a second finger makes a pinch (wheel steps).
      c.addEventListener('pointerdown', function (e) {
        MP.unlockAudio();
        if (MP.pointer !== null && e.pointerType === 'touch' && !MP.pinch && MP.at) {
          // A second finger: a pinch, handed to the game as wheel steps about the fingers'
          // middle; the first finger's press is let go off the canvas, so it clicks nothing.
          var q = MP.toCanvas(e);
          MP.pinch = { a: MP.pointer, b: e.pointerId, pa: MP.at, pb: q, d: Math.hypot(q[0] - MP.at[0], q[1] - MP.at[1]) };
          MP.pointer = null;
          ev.push([2, -10000, -10000, 0, 0]);
          try { c.setPointerCapture(e.pointerId); } catch (err) {}
          e.preventDefault();
          return;
        }
        if (MP.pointer !== null || MP.pinch) return;
        if (e.pointerType === 'mouse' && e.button !== 0) return;
        MP.pointer = e.pointerId;
        try { c.setPointerCapture(e.pointerId); } catch (err) {}
        var p = MP.toCanvas(e);
        MP.at = p;
        ev.push([1, p[0], p[1], 0, 0]);
        e.preventDefault();
      });
      c.addEventListener('pointermove', function (e) {
        var g = MP.pinch;
        if (g && (e.pointerId === g.a || e.pointerId === g.b)) {
          if (e.pointerId === g.a) g.pa = MP.toCanvas(e); else g.pb = MP.toCanvas(e);
          var d = Math.hypot(g.pb[0] - g.pa[0], g.pb[1] - g.pa[1]);
          var steps = g.d > 0 && d > 0 ? Math.log(d / g.d) / Math.log(1.15) : 0;
          if (Math.abs(steps) >= 0.05) {
            ev.push([4, (g.pa[0] + g.pb[0]) / 2, (g.pa[1] + g.pb[1]) / 2, steps, 0]);
            g.d = d;
          }
          return;
        }
        if (MP.pointer === null ? e.pointerType !== 'mouse' : e.pointerId !== MP.pointer) return;
        var p = MP.toCanvas(e);
        MP.at = p;
        ev.push([3, p[0], p[1], 0, 0]);
      });
      var up = function (cancel) {
        return function (e) {
          // The pinch ends with either finger; the other counts for nothing until it lifts.
          if (MP.pinch && (e.pointerId === MP.pinch.a || e.pointerId === MP.pinch.b)) { MP.pinch = null; return; }
          if (e.pointerId !== MP.pointer) return;
          MP.pointer = null;
          // A cancelled touch ends off the canvas, so it never clicks.
          var p = cancel ? [-10000, -10000] : MP.toCanvas(e);
          ev.push([2, p[0], p[1], 0, 0]);
        };
      };
      c.addEventListener('pointerup', up(false));
      c.addEventListener('pointercancel', up(true));
      c.addEventListener('wheel', function (e) {
        var p = MP.toCanvas(e);
        var lines = e.deltaMode === 1 ? e.deltaY : e.deltaY / 100;
        ev.push([4, p[0], p[1], -lines, 0]);
        e.preventDefault();
      }, { passive: false });
      // No page scrolling, pull-to-refresh, double-tap zoom or long-press menu in the game.
      var stop = function (e) { e.preventDefault(); };
      ['touchstart', 'touchmove', 'touchend', 'gesturestart', 'dblclick', 'contextmenu'].forEach(function (n) {
        document.addEventListener(n, stop, { passive: false });
      });
      document.addEventListener('touchend', MP.unlockAudio, { passive: true });
      window.addEventListener('keydown', function (e) {
        MP.unlockAudio();
        if (e.ctrlKey || e.metaKey || e.altKey) return;
        var k = MP.keyCode(e.key);
        if (k && !e.repeat) ev.push([5, 0, 0, 0, k]);
        if (e.key.length === 1 || (e.key.length === 2 && e.key.codePointAt(0) > 0xffff)) {
          ev.push([7, 0, 0, 0, e.key.codePointAt(0)]);
        }
        if (k || e.key.length === 1) e.preventDefault();
      });
      window.addEventListener('keyup', function (e) {
        var k = MP.keyCode(e.key);
        if (k) ev.push([6, 0, 0, 0, k]);
      });
      // The back gesture is the back key: one history entry stands in front of the page.
      history.pushState({ mappora: 1 }, '');
      window.addEventListener('popstate', function () {
        if (MP.leaving) return;
        ev.push([5, 0, 0, 0, 1]);
        ev.push([6, 0, 0, 0, 1]);
        history.pushState({ mappora: 1 }, '');
      });
      document.addEventListener('visibilitychange', function () {
        if (document.visibilityState === 'hidden') Module['_mappora_flush']();
        else MP.redraw();
      });
      window.addEventListener('pagehide', function () { Module['_mappora_flush'](); });
      // The browser offers to install the page: kept for the settings' Install button.
      window.addEventListener('beforeinstallprompt', function (e) {
        e.preventDefault();
        MP.installPrompt = e;
      });
      window.addEventListener('appinstalled', function () { MP.installPrompt = null; });
    },

    unlockAudio: function () {
      // Browsers let sound start only from a touch or key press.
      if (MP.unlocked || !MP.audio) return;
      MP.unlocked = true;
      var a = MP.audio;
      a.resume();
      var b = a.createBuffer(1, 1, 22050), s = a.createBufferSource();
      s.buffer = b;
      s.connect(a.destination);
      s.start(0);
    },

    graph: function () {
      if (MP.master || !MP.audio) return;
      var a = MP.audio, limiter = a.createDynamicsCompressor();
      limiter.knee.value = 0;
      limiter.ratio.value = 20;
      limiter.attack.value = 0.002;
      limiter.release.value = 0.1;
      limiter.connect(a.destination);
      MP.master = limiter;
      MP.bus = a.createGain();
      MP.bus.connect(limiter);
      MP.applyMix();
    },
    applyMix: function () {
      if (!MP.master) return;
      MP.master.threshold.value = 20 * Math.log10(Math.max(MP.mix.ceiling, 0.01)) - 1;  // the knee sits under it
      MP.bus.gain.value = MP.mix.musicGain * (MP.cues > 0 ? MP.mix.duckGain : 1);
    },
    ramp: function (param, value, seconds) {
      var t = MP.audio.currentTime;
      param.cancelScheduledValues(t);
      param.setValueAtTime(param.value, t);
      param.linearRampToValueAtTime(value, t + Math.max(seconds, 0.001));
    },
    // A sound starts (+1) or ends (-1): the music dips under any sound playing.
    duck: function (delta) {
      var before = MP.cues > 0;
      MP.cues = Math.max(0, MP.cues + delta);
      var m = MP.mix, on = MP.cues > 0;
      if (on !== before) MP.ramp(MP.bus.gain, m.musicGain * (on ? m.duckGain : 1), on ? m.duckAttack : m.duckRelease);
    },
    count: function (c, on) {
      if (!!c.counted === on) return;
      c.counted = on;
      MP.duck(on ? 1 : -1);
    },
    // Fades the channel's source out over `seconds` and forgets it.
    release: function (c, seconds) {
      if (!c.src) return;
      var s = c.src, g = c.srcGain, t = MP.audio.currentTime;
      c.src = null;
      s.onended = null;
      MP.count(c, false);
      MP.ramp(g.gain, 0, seconds);
      try { s.stop(t + seconds + 0.01); } catch (e) {}
    },
    start: function (c, clip, loop, when, fadeIn) {
      var a = MP.audio, src = a.createBufferSource(), g = a.createGain();
      src.buffer = clip.buffer;
      src.loop = loop;
      // A loop made with some of itself on each side (pack_sounds.py) loops inside them.
      var from = 0;
      if (loop && clip.loop) {
        from = src.loopStart = clip.loop[0];
        src.loopEnd = clip.loop[0] + clip.loop[1];
      }
      src.connect(g);
      g.connect(c.gain);
      if (fadeIn) {
        g.gain.setValueAtTime(0, when);
        g.gain.linearRampToValueAtTime(1, when + MP.mix.musicFade);
      }
      src.onended = function () {
        if (c.src !== src) return;
        c.src = null;
        c.playing = false;
        MP.count(c, false);
      };
      src.start(when, from);
      c.src = src;
      c.srcGain = g;
      c.playing = true;
      if (!loop) MP.count(c, c.volume > 0);
    },
    // The sound files the build made for browsers (pack_sounds.py): per sound its formats in
    // order of preference and, for a loop, where it loops. 'ogg' is the Vorbis file in the
    // package; the others are fetched from beside the page. Files not in the package get an
    // empty stand-in, so the game finds them by name and the sound comes when fetched.
    initSounds: function () {
      try { MP.sounds = JSON.parse(new TextDecoder().decode(FS.readFile('/data-sounds.json'))); } catch (e) { return; }
      Object.keys(MP.sounds.sounds).forEach(function (name) {
        var path = '/data/' + name;
        if (MP.readFile(path)) return;
        try { FS.mkdirTree(path.substring(0, path.lastIndexOf('/'))); } catch (e) {}
        try { FS.writeFile(path, new Uint8Array(0)); } catch (e) {}
      });
    },
    // What this browser plays, asked once: Chromium and Firefox take Ogg Opus and Vorbis,
    // Safari before 17.4 neither, so it gets the MP3 copies.
    canPlay: function (kind) {
      if (!MP.kinds) {
        var el = document.createElement('audio'), ask = function (type) { return !!(el.canPlayType && el.canPlayType(type)); };
        MP.kinds = { ogg: ask('audio/ogg; codecs="vorbis"'), opus: ask('audio/ogg; codecs="opus"'), mp3: ask('audio/mpeg') };
      }
      return !!MP.kinds[kind];
    },
    // Where the sound asked for as `path` comes from: `pkg` when the package's own file is to be
    // decoded first, `urls` the files to fetch (in order, the next when one does not decode), and
    // the loop; null for a sound the build made nothing for.
    soundSource: function (path) {
      if (!MP.sounds) return null;
      var name = path.replace(/^.*\/(sounds\/[^\/]+)$/, '$1'), entry = MP.sounds.sounds[name];
      if (!entry) return null;
      var urls = [], pkg = false;
      entry.formats.forEach(function (kind) {
        if (!MP.canPlay(kind)) return;
        if (kind === 'ogg') pkg = !urls.length;
        else urls.push(MP.sounds.dir + name.replace(/^sounds\//, '').replace(/\.ogg$/, '.' + kind));
      });
      // Nothing this browser says it plays: the package's file, if it has one, is still tried.
      if (!urls.length && entry.formats[0] === 'ogg') pkg = true;
      return { pkg: pkg, urls: urls, loop: entry.loop };
    },
    // Decodes a clip's bytes; music asked for before its sound was ready starts then. The first
    // screens wait for the package's sounds, not for fetched ones.
    decodeClip: function (clip, bytes) {
      var counted = !clip.url;
      if (counted) MP.pending++;
      MP.audio.decodeAudioData(bytes).then(function (buf) {
        clip.buffer = buf;
        if (counted) MP.pending--;
        clip.waiting.forEach(function (ch) {
          var c = MP.channels[ch];
          if (c && c.clip === clip.id && c.wanted) _mp_play(ch, clip.id, c.volume, c.loop ? 1 : 0);
        });
        clip.waiting = [];
      }, function () {
        if (counted) MP.pending--;
        console.warn('a sound could not be decoded (' + (clip.url || 'in the package') + ')');
        if (clip.urls.length) MP.fetchNext(clip);
      });
    },
    fetchNext: function (clip) {
      clip.url = clip.urls.shift();
      MP.fetchClip(clip);
    },
    // Fetches a clip's file after the start (music, or a format the package does not hold);
    // the first screens do not wait for it. Offline or a server hiccup: tries again, ever more slowly.
    fetchClip: function (clip) {
      var tries = 0;
      var get = function () {
        fetch(clip.url).then(function (r) {
          if (!r.ok) throw new Error(r.status + ' ' + clip.url);
          return r.arrayBuffer();
        }).then(function (buf) {
          MP.decodeClip(clip, buf);
        }).catch(function (e) {
          console.warn('a sound did not load (' + e.message + '); trying again');
          setTimeout(get, Math.min(30000, 1000 * Math.pow(2, tries++)));
        });
      };
      get();
    },

    readFile: function (path) {
      try { return FS.readFile(path); } catch (e) { return null; }
    },

    family: function (font) {
      return MP.fonts[font] || MP.fonts[1] || 'sans-serif';
    },
    // The font's families as CSS lists them: the language's own faces first, then the font,
    // so each character takes the first face that has it (as the desktop's chains do).
    // Faces still beside the page are left out until they arrive.
    families: function (font) {
      var chain = MP.chains[font] || [], out = '', has = false;
      for (var i = 0; i < chain.length; i++) {
        if (MP.lazy[chain[i]] && MP.lazy[chain[i]].state !== 2) continue;
        out += (out ? ', ' : '') + '"' + MP.family(chain[i]) + '"';
        has = has || chain[i] === font;
      }
      return has ? out : out + (out ? ', ' : '') + '"' + MP.family(font) + '"';
    },
    // The other scripts' faces wait beside the page (see pack_web.py): path -> the file and the
    // characters only that face has. A face is fetched when its language is chosen or a text
    // needs one of those characters; such a text is not drawn until it has arrived, so no text
    // ever shows a missing glyph.
    deferred: null, lazy: {},
    deferredFace: function (path) {
      if (MP.deferred === null) {
        try { MP.deferred = JSON.parse(new TextDecoder().decode(FS.readFile('/data-fonts.json'))); }
        catch (e) { MP.deferred = {}; }
      }
      return MP.deferred[path];
    },
    fetchFace: function (id) {
      var f = MP.lazy[id];
      if (!f || f.state !== 0) return;
      f.state = 1;
      MP.fontsLoading++;
      fetch(f.url).then(function (r) {
        if (!r.ok) throw new Error('HTTP ' + r.status);
        return r.arrayBuffer();
      }).then(function (bytes) {
        var face = new FontFace(MP.fonts[id], bytes);
        document.fonts.add(face);
        return face.load();
      }).then(function () {
        f.state = 2;
        MP.fontsLoading--;
        MP.lastFont = '';
        MP.push([11, 0, 0, 0, 0]);  // the game lays its texts out again with the face
        MP.redraw();
      }, function (e) {
        console.warn(f.url + ' did not load (' + e.message + '); trying again');
        MP.fontsLoading--;
        f.state = 0;
        setTimeout(function () { MP.fetchFace(id); }, 2000);
      });
    },
    // Whether `s` needs a face of `font`'s chain that has not arrived (and asks for it).
    waitsForFace: function (font, s) {
      var chain = MP.chains[font] || [], waits = false;
      for (var i = 0; i < chain.length; i++) {
        var f = MP.lazy[chain[i]];
        if (f && f.state !== 2 && f.chars.test(s)) { MP.fetchFace(chain[i]); waits = true; }
      }
      return waits;
    },
    setFont: function (ctx, font, px) {
      ctx.font = px + 'px ' + MP.families(font);
      ctx.direction = MP.rtl ? 'rtl' : 'ltr';
      ctx.textAlign = 'left';
    },
  },

  mp_now: function () { return (performance.now() - MP.t0) / 1000; },
  mp_scale: function () { return MP.scale; },
  mp_take_dirty: function () { var d = MP.dirty; MP.dirty = 0; return d; },
  mp_pending: function () { return MP.pending + MP.fontsLoading; },
  // Only what the first screens wait for: not the pictures of the second package.
  mp_pending_first: function () { return MP.pending - MP.lateCount + MP.fontsLoading; },
  // Input waiting, or the page asking for a picture (a decode done, a resize, a font loaded).
  mp_has_work: function () { return MP.events.length > 0 || MP.dirty ? 1 : 0; },
  mp_has_input: function () { return MP.events.length > 0 ? 1 : 0; },
  mp_pointer_held: function () { return MP.pointer !== null ? 1 : 0; },
  mp_run_loop: function () { MP.wake(); },
  mp_hold: function (hold) {
    MP.stopped = !!hold;
    if (hold) {
      if (MP.raf) cancelAnimationFrame(MP.raf);
      if (MP.timer) clearTimeout(MP.timer);
      MP.raf = MP.timer = 0;
    } else {
      MP.wake();
    }
  },
  mp_text_input: function (active) {
    var f = MP.textField();
    if (active) {
      f.value = ' ';
      f.focus({ preventScroll: true });
      try { f.setSelectionRange(1, 1); } catch (e) {}
    } else if (document.activeElement === f) {
      f.blur();
    }
  },

  mp_start__deps: ['$MP'],
  mp_start: function () {
    MP.claim();
    MP.init();
    MP.fetchLate();
    MP.initSounds();
    var A = window.AudioContext || window.webkitAudioContext;
    if (A) MP.audio = new A();
  },

  mp_poll: function (buf, capacity, stride) {
    var n = Math.min(capacity, MP.events.length);
    for (var i = 0; i < n; ++i) {
      var e = MP.events[i], at = buf + i * stride;
      HEAP32[at >> 2] = e[0];
      HEAPF32[(at + 4) >> 2] = e[1];
      HEAPF32[(at + 8) >> 2] = e[2];
      HEAPF32[(at + 12) >> 2] = e[3];
      HEAP32[(at + 16) >> 2] = e[4];
    }
    MP.events.splice(0, n);
    return n;
  },

  mp_load_texture: function (pathPtr, wPtr, hPtr) {
    var path = UTF8ToString(pathPtr), late = MP.late && MP.late[path];
    var id = MP.textures.length, entry = { tex: null };
    if (late) {
      // In the second package: the size comes from its index (its pictures may not be PNG);
      // while the package is on its way, the picture follows when it is in.
      HEAP32[wPtr >> 2] = late[3];
      HEAP32[hPtr >> 2] = late[4];
      MP.textures.push(entry);
      if (MP.lateReady) {
        MP.decode(entry, MP.readFile(path));
        return id;
      }
      MP.pending++;
      MP.lateCount++;
      MP.lateWaiting.push(function () { MP.pending--; MP.lateCount--; MP.decode(entry, MP.readFile(path)); });
      return id;
    }
    var bytes = MP.readFile(path);
    // The size comes from the PNG header, so layouts know it before the picture is decoded.
    if (!bytes || bytes.length < 24 || bytes[1] !== 0x50 || bytes[2] !== 0x4e || bytes[3] !== 0x47) return 0;
    var dv = new DataView(bytes.buffer, bytes.byteOffset, bytes.length);
    HEAP32[wPtr >> 2] = dv.getUint32(16);
    HEAP32[hPtr >> 2] = dv.getUint32(20);
    MP.textures.push(entry);
    MP.decode(entry, bytes);
    return id;
  },

  mp_delete_texture: function (id) {
    var t = MP.textures[id];
    if (t && t.tex) MP.gl.deleteTexture(t.tex);
    MP.textures[id] = { tex: null };
  },

  mp_load_font: function (pathPtr) {
    var path = UTF8ToString(pathPtr);
    if (MP.fontIds[path]) return MP.fontIds[path];
    var later = MP.deferredFace(path);
    if (later) {
      var lid = MP.fonts.length, cls = '';
      MP.fonts.push('mappora-font-' + lid);
      MP.fontIds[path] = lid;
      later.ranges.forEach(function (r) {
        cls += '\\u{' + r[0].toString(16) + '}' + (r[1] > r[0] ? '-\\u{' + r[1].toString(16) + '}' : '');
      });
      MP.lazy[lid] = { url: later.url, chars: new RegExp('[' + cls + ']', 'u'), state: 0 };
      return lid;
    }
    var bytes = MP.readFile(path);
    if (!bytes) return 0;
    var id = MP.fonts.length, family = 'mappora-font-' + id;
    MP.fonts.push(family);
    MP.fontIds[path] = id;
    var face = new FontFace(family, bytes);
    document.fonts.add(face);
    MP.fontsLoading++;
    face.load().then(function () { MP.fontsLoading--; MP.redraw(); },
                     function () { MP.fontsLoading--; });
    return id;
  },

  mp_measure: function (font, px, ptr, len) {
    var ctx = MP.measure, f = px + 'px ' + MP.families(font) + (MP.rtl ? ' rtl' : '');
    if (MP.lastFont !== f) { MP.setFont(ctx, font, px); MP.lastFont = f; }
    var s = UTF8ToString(ptr, len);
    MP.waitsForFace(font, s);
    return ctx.measureText(s).width;
  },

  mp_set_fallbacks: function (font, ptr, count) {
    var chain = [];
    for (var i = 0; i < count; i++) chain.push(HEAP32[(ptr >> 2) + i]);
    var first = !MP.chains[font];
    MP.chains[font] = chain;
    // The faces before the font itself are the language's own: wanted on every screen.
    for (var k = 0; k < chain.length && chain[k] !== font; k++) MP.fetchFace(chain[k]);
    MP.lastFont = '';
    if (!first) MP.redraw();
  },

  mp_set_text_locale: function (rtl, langPtr) {
    MP.rtl = !!rtl;
    MP.lastFont = '';
    // The language picks the shaping a face offers for it (and the browser's own fallback).
    var lang = UTF8ToString(langPtr);
    [MP.measure, MP.textCtx].forEach(function (ctx) {
      if ('lang' in ctx) ctx.lang = lang;
      if (ctx.canvas) { ctx.canvas.lang = lang; ctx.canvas.dir = MP.rtl ? 'rtl' : 'ltr'; }
    });
  },

  mp_text_line: function (font, px, ascent, height, ptr, len, reuse, wPtr) {
    var s = UTF8ToString(ptr, len), ctx = MP.textCtx, c = MP.textCanvas;
    if (MP.waitsForFace(font, s)) return 0;
    MP.setFont(ctx, font, px);
    var w = Math.ceil(ctx.measureText(s).width);
    if (w <= 0 || height <= 0) return 0;
    c.width = w;
    c.height = height;
    MP.setFont(ctx, font, px);
    ctx.fillStyle = '#fff';
    ctx.textBaseline = 'alphabetic';
    ctx.fillText(s, 0, ascent);
    var gl = MP.gl, id = reuse, entry = reuse ? MP.textures[reuse] : null;
    if (!entry) {
      id = MP.textures.length;
      entry = { tex: null };
      MP.textures.push(entry);
    }
    if (!entry.tex) entry.tex = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_2D, entry.tex);
    MP.params();
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, c);
    HEAP32[wPtr >> 2] = w;
    return id;
  },

  // Draws the frame: whole when `nb` < 0 or the page asked for it, else only inside the `nb`
  // boxes (canvas pixels x0 y0 x1 y1) where it changed; the canvas keeps the rest.
  mp_present: function (v, vc, i, ic, c, cc, stride, r, g, b, boxes, nb, cboxes, hidden) {
    var gl = MP.gl, cw = MP.canvas.width, ch = MP.canvas.height, s = MP.scale;
    var full = MP.full || nb < 0;
    MP.full = 0;
    MP.dirty = 0;  // what asked for a picture is in this one
    // Counted for the page's figures: frames drawn whole, in part, not at all, and the share
    // of the canvas drawn in part (in canvases).
    var st = MP.stats || (MP.stats = Module['mapporaDraws'] = { full: 0, partial: 0, none: 0, area: 0 });
    if (full) st.full++; else if (nb === 0) st.none++; else st.partial++;
    if (!full && nb === 0) return;
    gl.viewport(0, 0, cw, ch);
    if (cc) {
      gl.bufferData(gl.ARRAY_BUFFER, HEAPU8.subarray(v, v + vc * 32), gl.STREAM_DRAW);
      if (!MP.uint32) {
        // WebGL 1 without 32-bit indices: the frame's indices fit 16 bits in practice.
        gl.bufferData(gl.ELEMENT_ARRAY_BUFFER, new Uint16Array(HEAPU32.subarray(i >> 2, (i >> 2) + ic)), gl.STREAM_DRAW);
      } else {
        gl.bufferData(gl.ELEMENT_ARRAY_BUFFER, HEAPU8.subarray(i, i + ic * 4), gl.STREAM_DRAW);
      }
    }
    var type = MP.uint32 ? gl.UNSIGNED_INT : gl.UNSIGNED_SHORT, unit = MP.uint32 ? 4 : 2;
    gl.enable(gl.SCISSOR_TEST);
    gl.activeTexture(gl.TEXTURE0);
    gl.clearColor(r, g, b, 1);
    var cb = cboxes >> 2;
    // One region in device pixels, y up: [x0, y0, x1, y1].
    var pass = function (rx0, ry0, rx1, ry1) {
      gl.scissor(rx0, ch - ry1, rx1 - rx0, ry1 - ry0);
      gl.clear(gl.COLOR_BUFFER_BIT);
      var bound = null;
      for (var k = 0; k < cc; ++k) {
        var at = c + k * stride;
        var tex = HEAPU32[at >> 2], first = HEAPU32[(at + 4) >> 2], count = HEAPU32[(at + 8) >> 2];
        if (first + count <= hidden) continue;  // under an opaque cover drawn later
        var q = cb + k * 4;
        var bx0 = HEAPF32[q] * s, by0 = HEAPF32[q + 1] * s, bx1 = HEAPF32[q + 2] * s, by1 = HEAPF32[q + 3] * s;
        if (bx1 <= rx0 || bx0 >= rx1 || by1 <= ry0 || by0 >= ry1) continue;  // outside this region
        var x0 = rx0, y0 = ry0, x1 = rx1, y1 = ry1;
        if (HEAPU8[at + 12]) {
          x0 = Math.max(x0, Math.floor(HEAPF32[(at + 16) >> 2] * s));
          y0 = Math.max(y0, Math.floor(HEAPF32[(at + 20) >> 2] * s));
          x1 = Math.min(x1, Math.floor(HEAPF32[(at + 16) >> 2] * s) + Math.ceil(HEAPF32[(at + 24) >> 2] * s));
          y1 = Math.min(y1, Math.floor(HEAPF32[(at + 20) >> 2] * s) + Math.ceil(HEAPF32[(at + 28) >> 2] * s));
          if (x1 <= x0 || y1 <= y0) continue;
        }
        gl.scissor(x0, ch - y1, x1 - x0, y1 - y0);
        var t = tex === 0 ? MP.white : (MP.textures[tex] && MP.textures[tex].tex) || MP.blank;
        if (t !== bound) {
          gl.bindTexture(gl.TEXTURE_2D, t);
          bound = t;
        }
        gl.drawElements(gl.TRIANGLES, count, type, first * unit);
      }
    };
    if (full) {
      pass(0, 0, cw, ch);
      MP.matchEdges();
      return;
    }
    for (var n = 0; n < nb; ++n) {
      var o = (boxes >> 2) + n * 4;
      st.area += (HEAPF32[o + 2] - HEAPF32[o]) * (HEAPF32[o + 3] - HEAPF32[o + 1]) / (1080 * 1920);
      pass(Math.max(0, Math.floor(HEAPF32[o] * s) - 1), Math.max(0, Math.floor(HEAPF32[o + 1] * s) - 1),
           Math.min(cw, Math.ceil(HEAPF32[o + 2] * s) + 1), Math.min(ch, Math.ceil(HEAPF32[o + 3] * s) + 1));
    }
  },

  // The canvas, or the part of it between two corners in canvas units (1080 x 1920).
  mp_capture: function (pathPtr, x0, y0, x1, y1) {
    var c = MP.canvas, s = c.width / 1080;
    var l = Math.max(0, Math.floor(x0 * s)), t = Math.max(0, Math.floor(y0 * s));
    var w = Math.min(c.width, Math.ceil(x1 * s)) - l, h = Math.min(c.height, Math.ceil(y1 * s)) - t;
    if (w <= 0 || h <= 0) return 0;
    var part = c;
    if (l > 0 || t > 0 || w < c.width || h < c.height) {
      part = document.createElement('canvas');
      part.width = w;
      part.height = h;
      part.getContext('2d').drawImage(c, l, t, w, h, 0, 0, w, h);
    }
    var url = part.toDataURL('image/png');
    var bin = atob(url.substring(url.indexOf(',') + 1)), bytes = new Uint8Array(bin.length);
    for (var i = 0; i < bin.length; ++i) bytes[i] = bin.charCodeAt(i);
    try { FS.writeFile(UTF8ToString(pathPtr), bytes); } catch (e) { return 0; }
    return 1;
  },

  mp_load_audio: function (pathPtr) {
    var path = UTF8ToString(pathPtr), source = MP.soundSource(path);
    var bytes = !source || source.pkg ? MP.readFile(path) : null;
    if (bytes && !bytes.length) bytes = null;
    var urls = source ? source.urls : [];
    if (!bytes && !urls.length) return 0;
    var id = MP.clips.length, clip = { id: id, buffer: null, waiting: [], url: null, urls: urls,
                                       loop: source && source.loop };
    MP.clips.push(clip);
    if (!MP.audio) return id;
    if (bytes) MP.decodeClip(clip, bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length));
    else MP.fetchNext(clip);
    return id;
  },

  mp_mix: function (musicGain, duckGain, duckAttack, duckRelease, musicFade, soundFade, ceiling) {
    MP.mix = { musicGain: musicGain, duckGain: duckGain, duckAttack: duckAttack, duckRelease: duckRelease,
               musicFade: musicFade, soundFade: soundFade, ceiling: ceiling };
    MP.applyMix();
  },

  mp_play: function (ch, id, volume, loop) {
    var a = MP.audio, clip = MP.clips[id];
    if (!a || !clip) return;
    MP.graph();
    var c = MP.channels[ch] || (MP.channels[ch] = { gain: a.createGain() });
    var route = loop ? MP.bus : MP.master;
    if (c.route !== route) {
      if (c.route) c.gain.disconnect();
      c.gain.connect(route);
      c.route = route;
    }
    // Music changing on its channel fades out first and the new piece fades in after it, as on
    // the desktop; a sound cuts what its channel played (with a few milliseconds' fade).
    var fade = MP.mix.musicFade, changing = loop && c.loop && c.src && c.playing;
    MP.release(c, changing ? fade : 0.005);
    c.wanted = false;
    c.clip = id;
    c.volume = volume;
    c.loop = !!loop;
    c.gain.gain.cancelScheduledValues(a.currentTime);
    c.gain.gain.value = volume;
    if (!clip.buffer) {
      c.playing = false;
      if (loop) { c.wanted = true; clip.waiting.push(ch); }
      return;
    }
    MP.start(c, clip, !!loop, a.currentTime + (changing ? fade : 0), !!loop);
  },

  mp_stop: function (ch) {
    var c = MP.channels[ch];
    if (!c) return;
    c.wanted = false;
    c.playing = false;
    MP.release(c, c.loop ? MP.mix.musicFade : 0.005);
  },

  mp_volume: function (ch, volume) {
    var c = MP.channels[ch];
    if (!c) return;
    c.volume = volume;
    MP.ramp(c.gain.gain, volume, c.loop ? MP.mix.musicFade : MP.mix.soundFade);
    if (!c.loop && c.src) MP.count(c, volume > 0);
  },

  mp_playing: function (ch) {
    var c = MP.channels[ch];
    return c && (c.playing || c.wanted) ? 1 : 0;
  },

  mp_open_url: function (ptr) {
    window.open(UTF8ToString(ptr), '_blank', 'noopener');
    return 1;
  },

  mp_online: function () { return navigator.onLine ? 1 : 0; },
  // A mouse or trackpad among the pointers: a desktop browser, which has a keyboard too.
  mp_fine_pointer: function () { return matchMedia('(any-pointer: fine)').matches ? 1 : 0; },

  // The preference file lives in memory; its text is kept in localStorage, whose one-key
  // update is atomic: a tab closed during a save leaves the old text or the new, whole.
  mp_prefs_restore: function (pathPtr) {
    var text = null;
    try { text = localStorage.getItem('mappora/preferences.json'); } catch (e) {}
    if (text === null) return 0;
    FS.writeFile(UTF8ToString(pathPtr), text);
    return 1;
  },
  mp_prefs_persist: function (pathPtr) {
    // Only the tab that plays writes; the one that holds the lock writes again when it has it.
    if (MP.owner !== true) return 1;
    var bytes = MP.readFile(UTF8ToString(pathPtr));
    if (!bytes) return 0;
    try {
      localStorage.setItem('mappora/preferences.json', new TextDecoder().decode(bytes));
    } catch (e) {
      return 0;
    }
    return 1;
  },
  // An unreadable store is kept under a dated name, as the desktop keeps the file.
  // Answers whether a copy was kept; the player is told so before anything else.
  mp_prefs_keep_unreadable: function () {
    try {
      var text = localStorage.getItem('mappora/preferences.json');
      if (text !== null) {
        var stamp = new Date().toISOString().replace(/[-:]/g, '').replace('T', '-').substring(0, 15);
        localStorage.setItem('mappora/preferences.json.unreadable-' + stamp, text);
        MP.afterStart(function () {
          MP.notice('mappora-damaged', MP.text('Your save could not be read; a copy was kept'),
                    [[MP.text('OK'), function () { MP.closeNotice('mappora-damaged'); }]]);
        });
        return 1;
      }
    } catch (e) {}
    return 0;
  },

  // The game's first picture is on screen: what waited for the game's texts shows now.
  mp_shown: function () {
    Module['mapporaShown'] = performance.now();
    var l = document.getElementById('loading');
    if (l) l.remove();
    var waiting = MP.onShown || [];
    MP.onShown = [];
    waiting.forEach(function (f) { f(); });
  },
  mp_ask_leave: function () { MP.askLeave(); },

  // Asked once, after the first won level: keep the save when the browser clears storage.
  mp_persist_storage: function () {
    try {
      if (localStorage.getItem('mappora/persist-asked')) return;
      localStorage.setItem('mappora/persist-asked', '1');
    } catch (e) { return; }
    if (navigator.storage && navigator.storage.persist) {
      navigator.storage.persist().then(function (granted) {
        console.log('persistent storage ' + (granted ? 'granted' : 'not granted'));
      }, function () {});
    }
  },

  // The phone's share sheet: the picture as a file where files can be shared, else the text;
  // 0 where the browser has no share sheet (the game shows its own panel then).
  mp_share: function (titlePtr, textPtr, pathPtr) {
    if (!navigator.share) return 0;
    var title = UTF8ToString(titlePtr), text = UTF8ToString(textPtr), data = { title: title, text: text };
    var bytes = MP.readFile(UTF8ToString(pathPtr));
    if (bytes && typeof File === 'function') {
      var file = new File([bytes], 'mappora.png', { type: 'image/png' });
      if (navigator.canShare && navigator.canShare({ files: [file] })) data.files = [file];
    }
    navigator.share(data).catch(function (e) { console.log('share: ' + e.message); });
    return 1;
  },

  // Vibration where the browser has it; a page without a touch screen is taken to have none.
  mp_can_vibrate: function () {
    return typeof navigator.vibrate === 'function' && matchMedia('(pointer: coarse)').matches ? 1 : 0;
  },
  mp_vibrate: function (ptr, count) {
    var pattern = [];
    for (var i = 0; i < count; ++i) pattern.push(HEAP32[(ptr >> 2) + i]);
    try { navigator.vibrate(pattern); } catch (e) {}
  },

  // Adding the game to the home screen: the browser's own prompt where it offered one, or the
  // steps for iOS Safari (which has no prompt), until the game runs installed.
  mp_install_offered: function () {
    return MP.installPrompt || MP.iosSteps() ? 1 : 0;
  },
  mp_install: function () {
    var prompt = MP.installPrompt;
    if (prompt) {
      MP.installPrompt = null;  // a prompt can be shown once
      prompt.prompt();
      if (prompt.userChoice) prompt.userChoice.then(function (c) { console.log('install: ' + c.outcome); }, function () {});
      return;
    }
    if (MP.iosSteps())
      MP.notice('mappora-install', MP.text('To install Mappora, tap Share, then “Add to Home Screen”'),
                [[MP.text('OK'), function () { MP.closeNotice('mappora-install'); }]]);
  },

  // Notifications of the day's facts: the game's timetable, shown through the service worker at
  // their times while this page lives (open or in the background); a closed page shows none.
  mp_notify_permitted: function () {
    return window.Notification && Notification.permission === 'granted' ? 1 : 0;
  },
  mp_notify_ask: function () {
    var done = false;
    var answered = function () {
      if (done) return;
      done = true;
      if (Module['_mappora_notify_answered']) Module['_mappora_notify_answered']();
      MP.redraw();
    };
    if (!window.Notification || Notification.permission !== 'default') { setTimeout(answered, 0); return; }
    try {
      // Older Safari answers through the callback only, newer browsers through the promise.
      var asked = Notification.requestPermission(answered);
      if (asked && asked.then) asked.then(answered, answered);
    } catch (e) { setTimeout(answered, 0); }
  },
  mp_notify_schedule: function (id, titlePtr, textPtr, localSeconds) {
    _mp_notify_cancel(id);
    // The game's time is the phone's civil time: the same fields, read as local time here.
    var civil = new Date(localSeconds * 1000);
    var at = new Date(civil.getUTCFullYear(), civil.getUTCMonth(), civil.getUTCDate(), civil.getUTCHours(),
                      civil.getUTCMinutes(), civil.getUTCSeconds()).getTime();
    var wait = at - Date.now();
    if (wait < 0 || wait > 0x7fffffff) return;  // past, or beyond what a timer holds: the next start schedules it
    var title = UTF8ToString(titlePtr), body = UTF8ToString(textPtr);
    MP.noteTimers[id] = setTimeout(function () {
      delete MP.noteTimers[id];
      if (!window.Notification || Notification.permission !== 'granted' || !navigator.serviceWorker) return;
      navigator.serviceWorker.ready.then(function (reg) {
        return reg.showNotification(title, { body: body, icon: 'icon-192.png', tag: 'mappora-' + id });
      }).catch(function (e) { console.warn('notification not shown: ' + e.message); });
    }, wait);
  },
  mp_notify_cancel: function (id) {
    if (MP.noteTimers[id]) clearTimeout(MP.noteTimers[id]);
    delete MP.noteTimers[id];
  },

  mp_leave: function () {
    // The game asked to quit: leave the page the way the back gesture would.
    MP.leaving = true;
    history.go(-2);
  },
};

MapporaWeb.mp_load_audio__deps = ['mp_play'];
MapporaWeb.mp_notify_schedule__deps = ['mp_notify_cancel'];
MapporaWeb.$MP__deps = ['mp_hold'];
Object.keys(MapporaWeb).forEach(function (k) {
  if (k === '$MP' || k.indexOf('__') >= 0) return;
  var deps = MapporaWeb[k + '__deps'] || [];
  ['$MP', '$FS'].forEach(function (d) { if (deps.indexOf(d) < 0) deps.push(d); });
  MapporaWeb[k + '__deps'] = deps;
});
mergeInto(LibraryManager.library, MapporaWeb);
