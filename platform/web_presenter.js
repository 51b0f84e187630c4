// The page's half of the browser presenter: the working folder in the browser's storage, the page's
// key and pointer events queued for the program, the canvas, the dialogs, the file buttons and the
// page shown once the designer has ended, and the report button. It runs before the program's module
// starts.
var KremikaPage = (function () {
  'use strict';
  var FOLDER = '/kremika';            // the working folder, kept in the browser's storage
  var SEED = '/examples';             // the examples built into the page, copied there on first use
  var SMALLEST = 64;                  // the smallest drawing area, as the designer takes it
  var NAMED = ['Enter', 'Escape', 'Backspace', 'Tab', 'ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown',
               'PageUp', 'PageDown', 'Home', 'End'];
  var KINDS = { key: 1, text: 2, pointer: 3, resize: 4, close: 5 };
  var canvas = document.querySelector('canvas');
  var context = canvas.getContext('2d');
  var bar = document.getElementById('bar');
  var queue = [];
  var wake = null;                    // ends the wait the program sleeps in, if it sleeps
  var dialogOpen = false;
  var ended = false;
  var page = {
    firstFrame: 0,                    // ms from the page's start to the first frame on the canvas
    firstRest: 0,                     // and to the first wait for a key with everything drawn
    rests: 0,                         // waits for a key so far
    waiting: 0,                       // while the page's loop runs: 1 the program polls, 2 waits for a key
    shows: 0,                         // frames put on the canvas
    stores: 0,                        // completed stores of the working folder
    reports: 0,                       // reports offered for download, and reports that failed
    reportFailures: 0,
    folder: FOLDER
  };

  function areaSize() {
    return {
      w: Math.max(SMALLEST, Math.floor(window.innerWidth)),
      h: Math.max(SMALLEST, Math.floor(window.innerHeight - bar.offsetHeight))
    };
  }
  var startSize = areaSize();
  canvas.width = startSize.w;
  canvas.height = startSize.h;

  function push(kind, ints, text) {
    if (ended)
      return;
    queue.push({ kind: KINDS[kind], ints: ints, text: text || '' });
    if (wake)
      wake();
  }

  // AltGr types the layout's characters: it counts as neither Ctrl nor Alt.
  function modifiers(e) {
    var altGraph = e.getModifierState && e.getModifierState('AltGraph');
    return { ctrl: e.ctrlKey && !altGraph, alt: e.altKey && !altGraph };
  }

  // The function keys are the designer's while it has the keyboard: F5 does not reload the page, F1
  // opens no help, F3 no search (with Alt they stay the system's).
  var FUNCTION_KEY = /^F([1-9]|1[0-2])$/;

  document.addEventListener('keydown', function (e) {
    if (dialogOpen || ended)
      return;
    var m = modifiers(e);
    var named = NAMED.indexOf(e.key) >= 0;
    var functionKey = FUNCTION_KEY.test(e.key) && !m.alt;
    if (!named && !functionKey && !m.ctrl && !m.alt)
      return; // typed text comes as keypress; the rest stays the browser's
    push('key', [m.ctrl ? 1 : 0, e.shiftKey ? 1 : 0, m.alt ? 1 : 0], e.key + '\t' + e.code);
    if (named || functionKey || m.ctrl)
      e.preventDefault(); // Backspace never goes back a page, Ctrl+Y is the designer's redo
  });
  document.addEventListener('keypress', function (e) {
    if (dialogOpen || ended)
      return;
    var m = modifiers(e);
    if (m.ctrl || m.alt || e.charCode < 32)
      return;
    push('text', [0, 0], String.fromCodePoint(e.charCode));
    e.preventDefault();
  });

  function pointerAt(e) {
    var r = canvas.getBoundingClientRect();
    var x = Math.floor((e.clientX - r.left) * canvas.width / Math.max(1, r.width));
    var y = Math.floor((e.clientY - r.top) * canvas.height / Math.max(1, r.height));
    return [Math.max(0, x), Math.max(0, y)];
  }
  canvas.addEventListener('mousemove', function (e) {
    var p = pointerAt(e);
    push('pointer', [0, p[0], p[1]]);
  });
  canvas.addEventListener('mousedown', function (e) {
    var p = pointerAt(e);
    if (e.button === 0)
      push('pointer', [1, p[0], p[1]]);
    else if (e.button === 2)
      push('pointer', [2, p[0], p[1]]);
    e.preventDefault();
  });
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  window.addEventListener('resize', function () {
    var s = areaSize();
    push('resize', [s.w, s.h]);
  });

  // --- what the program calls ---

  page.nextEvent = function (ints, text, size) {
    var e = queue.shift();
    if (!e)
      return 0;
    for (var i = 0; i < 4; i++)
      HEAP32[(ints >> 2) + i] = e.ints[i] || 0;
    stringToUTF8(e.text, text, size);
    return e.kind;
  };

  page.wait = function (ms, kind) {
    if (queue.length > 0 || ended)
      return Promise.resolve();
    return new Promise(function (resolve) {
      var timer = null;
      page.waiting = kind;
      wake = function () {
        if (timer !== null)
          clearTimeout(timer);
        wake = null;
        page.waiting = 0;
        resolve();
      };
      if (ms >= 0)
        timer = setTimeout(wake, ms);
    });
  };

  page.show = function (rgba, w, h) {
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
    }
    context.putImageData(new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, w * h * 4), w, h), 0, 0);
    if (!page.firstFrame)
      page.firstFrame = performance.now();
    page.shows++;
  };

  page.pending = function () {
    return queue.length;
  };

  page.canvasSize = function (w, h) {
    HEAP32[w >> 2] = canvas.width;
    HEAP32[h >> 2] = canvas.height;
  };

  page.atRest = function () {
    if (!page.firstRest)
      page.firstRest = performance.now();
    page.rests++;
  };

  // A modal page dialog with the given buttons; Enter takes the first, Esc the last.
  function ask(caption, text, buttons) {
    return new Promise(function (resolve) {
      var box = document.getElementById('box');
      box.querySelector('h1').textContent = caption;
      box.querySelector('p').textContent = text;
      var row = box.querySelector('div');
      row.textContent = '';
      dialogOpen = true;
      function answer(value) {
        box.onkeydown = null;
        box.oncancel = null;
        box.close();
        dialogOpen = false;
        resolve(value);
      }
      buttons.forEach(function (b) {
        var button = document.createElement('button');
        button.textContent = b.label;
        button.id = b.id;
        button.onclick = function () { answer(b.value); };
        row.appendChild(button);
      });
      box.onkeydown = function (e) {
        if (e.key === 'Enter') {
          e.preventDefault();
          answer(buttons[0].value);
        }
      };
      box.oncancel = function (e) {
        e.preventDefault();
        answer(buttons[buttons.length - 1].value);
      };
      box.showModal();
      row.firstChild.focus();
    });
  }

  page.yesNo = function (caption, text) {
    return ask(caption, text.trim(), [{ label: 'Да', id: 'yes', value: 6 }, { label: 'Нет', id: 'no', value: 7 }]);
  };

  page.error = function (text) {
    return ask('Ошибка', text, [{ label: 'OK', id: 'ok', value: 0 }]);
  };

  page.store = function () {
    return new Promise(function (resolve) {
      FS.syncfs(false, function (err) {
        if (err)
          console.error('kremika: the working folder could not be stored: ' + err);
        page.stores++;
        listFiles();
        resolve();
      });
    });
  };

  page.pointerShown = function (shown) {
    canvas.style.cursor = shown ? 'default' : 'none';
  };

  // --- the working folder and the file buttons ---

  function folderFiles(pattern) {
    return FS.readdir(FOLDER).filter(function (name) {
      return pattern.test(name) && FS.isFile(FS.stat(FOLDER + '/' + name).mode);
    }).sort();
  }

  function listFiles() {
    var select = document.getElementById('files');
    var keep = select.value;
    select.textContent = '';
    folderFiles(/\.(zel|ugf|geo|svg)$/i).forEach(function (name) {
      var option = document.createElement('option');
      option.value = option.textContent = name;
      select.appendChild(option);
    });
    if (keep)
      select.value = keep;
  }

  // Only the name part of an uploaded file or of the page's ?file=, so nothing lands outside the folder.
  function namePart(name) {
    var part = String(name).split(/[\\/]/).pop();
    return part === '.' || part === '..' ? '' : part;
  }

  page.upload = function (files) {
    var reads = Array.prototype.map.call(files, function (file) {
      return file.arrayBuffer().then(function (bytes) {
        var name = namePart(file.name);
        if (name)
          FS.writeFile(FOLDER + '/' + name, new Uint8Array(bytes));
      });
    });
    return Promise.all(reads).then(page.store);
  };

  page.download = function (name) {
    name = namePart(name);
    if (name)
      offer(FS.readFile(FOLDER + '/' + name), name, 'application/octet-stream');
  };

  // --- the calculation report ---

  // The report module (kremika-report.js), loaded on the first report.
  var reportModule = null;
  function loadReportModule() {
    if (!reportModule) {
      reportModule = new Promise(function (resolve, reject) {
        var script = document.createElement('script');
        script.src = 'kremika-report.js';
        script.onload = function () { resolve(window.KremikaReport); };
        script.onerror = function () { reject(new Error('kremika-report.js cannot be loaded')); };
        document.head.appendChild(script);
      });
      reportModule.catch(function () { reportModule = null; });
    }
    return reportModule;
  }

  function offer(bytes, name, type) {
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: type }));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
  }

  // The calculator's SVG report of a section's file bytes, named in the report as shown (no file line
  // when empty), made by a fresh instance of the report module so that nothing the designer holds
  // changes; resolves to the SVG's bytes.
  function makeReport(bytes, shown) {
    var messages = [];
    return loadReportModule().then(function (factory) {
      return factory({ print: function () {}, printErr: function (t) { messages.push(t); } });
    }).then(function (m) {
      var name = namePart(shown) || 'SECTION.ZEL';
      m.FS.writeFile(name, bytes);
      var code = m.callMain([name, 'report.svg', shown]);
      if (code !== 0)
        throw new Error(messages.join('\n') || 'the report failed (' + code + ')');
      return m.FS.readFile('report.svg');
    });
  }

  function reportFailed(err) {
    console.error('kremika: the report could not be made: ' + err.message);
    page.reportFailures++;
  }

  // The SVG report of the section now in the designer, as the calculator writes it for that section
  // saved under the name the page opened: the section's bytes are taken from the designer (which
  // only reads its records for them).
  page.report = function () {
    var size = _KremikaSectionFile();
    var bytes = HEAPU8.slice(_KremikaSectionBytes(), _KremikaSectionBytes() + size);
    var svgName = file.replace(/\.zel$/i, '') + '.svg';
    return makeReport(bytes, file).then(function (svg) {
      offer(svg, svgName, 'image/svg+xml');
      page.reports++;
    }).catch(reportFailed);
  };

  // The File menu's report: the SVG of the section's bytes, held for the program to take; its length,
  // or -1 when it could not be made.
  var madeReport = null;
  page.fileReport = function (bytes, shown) {
    return makeReport(bytes, shown).then(function (svg) {
      madeReport = svg;
      return svg.length;
    }).catch(function (err) {
      reportFailed(err);
      return -1;
    });
  };
  page.takeReport = function (to) {
    HEAPU8.set(madeReport, to);
    madeReport = null;
  };
  // A report the program has written into the working folder, offered for download.
  page.offerReport = function (path) {
    offer(FS.readFile(path), namePart(path), 'image/svg+xml');
    page.reports++;
  };

  document.getElementById('upload').addEventListener('change', function (e) {
    page.upload(e.target.files).then(function () { e.target.value = ''; });
  });
  document.getElementById('download').addEventListener('click', function () {
    page.download(document.getElementById('files').value);
  });
  document.getElementById('report').addEventListener('click', page.report);
  document.getElementById('files').addEventListener('focus', listFiles);
  document.getElementById('close').addEventListener('click', function () { push('close', []); });
  // the bar never keeps the keyboard from the designer: a button lets go of it once clicked, the
  // list once a file is chosen
  Array.prototype.forEach.call(bar.querySelectorAll('button, label'), function (b) {
    b.addEventListener('mouseup', function () { b.blur(); });
  });
  document.getElementById('files').addEventListener('change', function (e) { e.target.blur(); });

  // --- the end ---

  page.end = function (why) {
    if (ended)
      return;
    ended = true;
    if (wake)
      wake();
    var main = document.getElementById('ended');
    main.querySelector('p').textContent = why;
    document.body.classList.add('ended');
  };

  var params = new URLSearchParams(window.location.search);
  var file = namePart(params.get('file') || '') || 'PLATE.ZEL';

  Module.arguments = [FOLDER, file];
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir(FOLDER);
    FS.mount(IDBFS, {}, FOLDER);
    addRunDependency('kremika-folder');
    FS.syncfs(true, function (err) {
      if (err)
        console.error('kremika: the stored working folder could not be read: ' + err);
      if (folderFiles(/./).length === 0) {
        FS.readdir(SEED).forEach(function (name) {
          if (FS.isFile(FS.stat(SEED + '/' + name).mode))
            FS.writeFile(FOLDER + '/' + name, FS.readFile(SEED + '/' + name));
        });
      }
      FS.syncfs(false, function () {
        listFiles();
        removeRunDependency('kremika-folder');
      });
    });
  });
  Module.onExit = function (code) {
    page.end(code === 0 ? 'Конструктор сечений закончил работу.'
                        : 'Конструктор сечений закончил работу с ошибкой ' + code + '.');
  };
  Module.onAbort = function (what) {
    page.end('Конструктор сечений остановлен: ' + what);
  };
  // the end of the program unwinds its stack as an exception; once the page says so it is no error
  window.addEventListener('unhandledrejection', function (e) {
    if (ended && e.reason && e.reason.name === 'ExitStatus')
      e.preventDefault();
  });
  window.addEventListener('error', function (e) {
    if (ended && e.error && e.error.name === 'ExitStatus')
      e.preventDefault();
  });
  return page;
})();
